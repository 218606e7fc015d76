#pragma once

#include "libs/gax40/PasswordCost.h"
#include "platform/core/Result.h"

#include <string>
#include <string_view>

// Password hashes (argon2id, in the self-describing "$argon2id$..." text form) and random passwords.
namespace GAX40::Password {

// The hash to store for `password`. Fails only when the system cannot give the memory it needs.
platform::Result<std::string> hash(std::string_view password, PasswordCost cost);

// Whether `password` matches the stored hash. Takes the same time whichever byte differs.
bool matches(std::string_view storedHash, std::string_view password);

// Whether a stored hash was made at another cost than Interactive (or is no hash of ours) and should
// be made again from the password at the next good sign-on.
bool needsRehash(std::string_view storedHash);

// Overwrites a password held in memory before it is let go, so no copy lingers in freed memory.
void wipe(std::string& password);

// A password of `length` letters and digits drawn from the system's secure random source, without
// the look-alikes 0/O and 1/l/I.
std::string random(std::size_t length);

} // namespace GAX40::Password
