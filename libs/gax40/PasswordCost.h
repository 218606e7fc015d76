#pragma once

namespace GAX40 {

// How much work and memory hashing a password takes. Stored hashes carry their own cost, so
// checking a password costs what hashing it did, whatever the setting is now.
enum class PasswordCost {
    Interactive, // what passwords get: 64 MiB and about a tenth of a second, so that a gateway can
                 // check dozens a second within a bounded amount of memory
    Moderate,    // four times the memory and six times the time; older hashes were made so, and are
                 // hashed again at the user's next good sign-on
};

} // namespace GAX40
