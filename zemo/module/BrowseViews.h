#pragma once

#include "platform/core/Level.h"
#include "platform/core/ThreadHooks.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZEMO {

// How far a browse's views are bound on the calling thread.
enum class ViewBinding : std::int8_t {
    Unbound = 0,
    Binding = -1,
    Bound = 1,
};

// What the frame does with a list view: open it when it is bound, close it when the thread ends.
template <typename View>
concept ListView = requires(View view) {
    { view.open() } -> std::same_as<platform::Level>;
    { view.close() } -> std::same_as<platform::Level>;
};

// The list views of one browse procedure (one or two), once per thread: each thread binds its own
// views over its own tables the first time it opens the browse and keeps them for later openings.
// A thread-end hook closes the views the ending thread opened, so no thread leaves statements or
// connections behind. One object per browse procedure lives for as long as the module is loaded.
// `View` is platform::data::ViewManager for the module's browses.
template <ListView View> class BrowseViews {
public:
    // Makes the calling thread's views, over the calling thread's tables.
    using Binder = std::function<std::vector<std::unique_ptr<View>>()>;

    explicit BrowseViews(Binder bind) : m_bind(std::move(bind)) {
        m_endHook = platform::ThreadHooks::addEndHook([this] { closeThreadViews(); });
    }
    // Threads the platform starts run the end hooks themselves; a host runs them for its own thread
    // before it unloads the module.
    ~BrowseViews() { platform::ThreadHooks::remove(m_endHook); }
    BrowseViews(const BrowseViews&) = delete;
    BrowseViews& operator=(const BrowseViews&) = delete;

    // Binds and opens this thread's views unless they are already, and returns them.
    std::span<const std::unique_ptr<View>> bind() {
        Slot& slot = mine();
        if (slot.binding == ViewBinding::Unbound) {
            slot.binding = ViewBinding::Binding;
            slot.views = m_bind();
            for (const std::unique_ptr<View>& view : slot.views)
                (void)view->open();
            slot.opened = true;
            slot.binding = ViewBinding::Bound;
        }
        return slot.views;
    }

    ViewBinding binding() const { return find() ? find()->binding : ViewBinding::Unbound; }
    bool opened() const { return find() && find()->opened; }

    // The thread-end hook: closes and lets go of this thread's views if it opened them.
    void closeThreadViews() {
        Slot* slot = find();
        if (!slot)
            return;
        if (slot->opened) {
            for (const std::unique_ptr<View>& view : slot->views)
                (void)view->close();
        }
        slots().erase(this);
    }

private:
    struct Slot {
        ViewBinding binding = ViewBinding::Unbound;
        bool opened = false;
        std::vector<std::unique_ptr<View>> views;
    };

    // The calling thread's slots of every browse of this view type.
    static std::unordered_map<const BrowseViews*, Slot>& slots() {
        static thread_local std::unordered_map<const BrowseViews*, Slot> perThread;
        return perThread;
    }
    Slot& mine() { return slots()[this]; }
    Slot* find() const {
        auto found = slots().find(this);
        return found == slots().end() ? nullptr : &found->second;
    }

    Binder m_bind;
    platform::ThreadHooks::Id m_endHook = 0;
};

} // namespace ZEMO
