// Password hashes over libsodium: Argon2id for every new one, SHA-256 only to read the older form.
#include "ktutilex/ado/PasswordHash.h"

#include <sodium.h>

#include <array>

namespace ktado {

namespace {

// The work factor: libsodium's interactive limits (2 passes over 64 MiB), which a ward PC takes
// in well under a second, also at the start of a program that opens the database.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
static_assert(kPasswordHashLength == crypto_pwhash_STRBYTES - 1);

// The older form: "sha256$", 32 hexadecimal digits of salt, "$", 64 of hash.
constexpr std::string_view kOlderScheme = "sha256$";
constexpr size_t kOlderSaltDigits = 32;
constexpr size_t kOlderHashDigits = crypto_hash_sha256_BYTES * 2;
constexpr size_t kOlderLength = kOlderScheme.size() + kOlderSaltDigits + 1 + kOlderHashDigits;
static_assert(kOlderLength >= kShortestPasswordHash);

bool SodiumReady()
{
    // sodium_init may be called from any thread, any number of times; below 0 it failed.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A text's bytes for libsodium, never a null pointer (an empty password is a password too).
const char* Bytes(std::string_view text) { return text.empty() ? "" : text.data(); }

bool IsLowerHex(std::string_view text)
{
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsOlderHash(std::string_view stored)
{
    return stored.size() == kOlderLength && stored.starts_with(kOlderScheme) &&
           stored[kOlderScheme.size() + kOlderSaltDigits] == '$' &&
           IsLowerHex(stored.substr(kOlderScheme.size(), kOlderSaltDigits)) &&
           IsLowerHex(stored.substr(stored.size() - kOlderHashDigits));
}

bool OlderHashMatches(std::string_view stored, std::string_view password)
{
    const std::string salted =
        std::string(stored.substr(kOlderScheme.size(), kOlderSaltDigits)) + std::string(password);
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest {};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(salted.data()), salted.size());
    std::array<char, kOlderHashDigits + 1> hex {};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return sodium_memcmp(hex.data(), stored.data() + stored.size() - kOlderHashDigits, kOlderHashDigits) == 0;
}

// libsodium's answer for a current-form text: 0 current, 1 another work factor, -1 no such form.
int CurrentFormState(std::string_view stored)
{
    if (!SodiumReady() || stored.size() > kPasswordHashLength || !stored.starts_with(crypto_pwhash_STRPREFIX))
        return -1;
    const std::string text(stored); // libsodium reads up to the terminating NUL
    return crypto_pwhash_str_needs_rehash(text.c_str(), kOpsLimit, kMemLimit);
}

} // namespace

std::string HashPassword(std::string_view password)
{
    std::array<char, crypto_pwhash_STRBYTES> stored {};
    if (!SodiumReady() ||
        crypto_pwhash_str(stored.data(), Bytes(password), password.size(), kOpsLimit, kMemLimit) != 0)
        return std::string();
    return stored.data();
}

bool IsPasswordHash(std::string_view stored)
{
    return stored.size() >= kShortestPasswordHash && (IsOlderHash(stored) || CurrentFormState(stored) >= 0);
}

bool IsCurrentPasswordHash(std::string_view stored)
{
    return CurrentFormState(stored) == 0;
}

bool PasswordMatchesHash(std::string_view stored, std::string_view password)
{
    if (!IsPasswordHash(stored))
        return false;
    if (IsOlderHash(stored))
        return SodiumReady() && OlderHashMatches(stored, password);
    const std::string text(stored);
    return crypto_pwhash_str_verify(text.c_str(), Bytes(password), password.size()) == 0;
}

bool PasswordsEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a.empty() || (SodiumReady() && sodium_memcmp(a.data(), b.data(), a.size()) == 0));
}

std::string OlderPasswordHash(std::string_view salt, std::string_view hash)
{
    return std::string(kOlderScheme) + std::string(salt) + "$" + std::string(hash);
}

} // namespace ktado
