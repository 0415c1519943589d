// Salted password hashes.
#include "ktutilex/ado/PasswordHash.h"

#include "ktutilex/ado/Sha256.h"

#include <fstream>
#include <random>

namespace ktado {

std::string NewPasswordSalt()
{
    std::string salt;
    std::ifstream random("/dev/urandom", std::ios::binary);
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        unsigned char byte = 0;
        if (!random.read(reinterpret_cast<char*>(&byte), 1))
            byte = static_cast<unsigned char>(std::random_device {}());
        salt.push_back(kHex[byte >> 4]);
        salt.push_back(kHex[byte & 0xF]);
    }
    return salt;
}

std::string SaltedPasswordHash(std::string_view salt, std::string_view password)
{
    std::string salted(salt);
    salted += password;
    return Sha256Hex(salted);
}

} // namespace ktado
