#include "libs/gax40/Password.h"

#include <charconv>
#include <mutex>
#include <sodium.h>

namespace GAX40::Password {

namespace {

std::mutex heavyChecks;

// The memory a check of `storedHash` takes, in bytes, from its "m=" parameter (in KiB); 0 when the
// text does not say.
std::size_t memoryOf(std::string_view storedHash) {
    auto at = storedHash.find("$m=");
    if (at == std::string_view::npos)
        return 0;
    std::size_t kib = 0;
    std::string_view rest = storedHash.substr(at + 3);
    std::from_chars(rest.data(), rest.data() + rest.size(), kib);
    return kib * 1024;
}

void startSodium() {
    // Safe to call from any thread and more than once; it fails only without a random source.
    if (sodium_init() < 0)
        std::abort();
}

} // namespace

platform::Result<std::string> hash(std::string_view password, PasswordCost cost) {
    startSodium();
    bool const moderate = cost == PasswordCost::Moderate;
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(text, password.data(), password.size(),
                              moderate ? crypto_pwhash_OPSLIMIT_MODERATE : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              moderate ? crypto_pwhash_MEMLIMIT_MODERATE : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return platform::makeError(platform::ErrorCategory::Internal,
                                   "No hay memoria suficiente para cifrar la clave.");
    return std::string(text);
}

bool matches(std::string_view storedHash, std::string_view password) {
    startSodium();
    // The library wants a zero-terminated hash; a stored value that does not fit is no hash of ours.
    if (storedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char text[crypto_pwhash_STRBYTES] = {};
    storedHash.copy(text, storedHash.size());
    // Checks of hashes heavier than the interactive cost (older ones, until they are hashed again)
    // take their turn one at a time, so that many at once cannot take all the memory.
    std::unique_lock<std::mutex> heavy;
    if (memoryOf(storedHash) > crypto_pwhash_MEMLIMIT_INTERACTIVE)
        heavy = std::unique_lock(heavyChecks);
    return crypto_pwhash_str_verify(text, password.data(), password.size()) == 0;
}

bool needsRehash(std::string_view storedHash) {
    startSodium();
    if (storedHash.size() >= crypto_pwhash_STRBYTES)
        return true;
    char text[crypto_pwhash_STRBYTES] = {};
    storedHash.copy(text, storedHash.size());
    return crypto_pwhash_str_needs_rehash(text, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

void wipe(std::string& password) {
    if (!password.empty())
        sodium_memzero(password.data(), password.size());
    password.clear();
}

std::string random(std::size_t length) {
    startSodium();
    static constexpr std::string_view alphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password(length, ' ');
    for (char& c : password)
        c = alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
    return password;
}

} // namespace GAX40::Password
