#pragma once

namespace GAX40 {

// How much work and memory hashing a password takes. Stored hashes carry their own cost, so
// checking a password costs what hashing it did, whatever the setting is now.
enum class PasswordCost {
    Moderate,    // what users' passwords get: about a quarter of a gigabyte and most of a second
    Interactive, // a lighter hash for test databases that make many users
};

} // namespace GAX40
