#include "libs/gax40/Password.h"

#include <sodium.h>

namespace GAX40::Password {

namespace {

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
    return crypto_pwhash_str_verify(text, password.data(), password.size()) == 0;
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
