// SHA-256 (FIPS 180-4), the plain single-call form.
#include "ktutilex/ado/Sha256.h"

#include <array>
#include <cstdint>

namespace ktado {

namespace {

// One constant per compression round, added into t1 at round i; the values are the ones the
// standard fixes, and changing any of them gives a different digest for every input.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Every call here passes n between 2 and 25, so neither shift reaches 32, which would be undefined
// for a 32-bit value.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into the eight-word state; the caller must pass exactly 64 readable
// bytes, which the padding in Sha256Hex guarantees.
void CompressBlock(std::array<std::uint32_t, 8>& state, const unsigned char* block)
{
    std::array<std::uint32_t, 64> w {};
    // The first 16 schedule words are the block read as big-endian 32-bit words: the bytes 0x61
    // 0x62 0x63 0x80 give 0x61626380.
    for (int i = 0; i < 16; ++i) {
        w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
               (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
    }
    // Words 16 to 63 are built from earlier words, so each round's input depends on the whole
    // block.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = RotateRight(w[i - 15], 7) ^ RotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = RotateRight(w[i - 2], 17) ^ RotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The rounds work on copies; state changes only in the final addition, which chains each
    // block's result into the next.
    auto [a, b, c, d, e, f, g, h] = state;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choose + kRoundConstants[i] + w[i];
        const std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add = { a, b, c, d, e, f, g, h };
    for (int i = 0; i < 8; ++i)
        state[i] += add[i];
}

} // namespace

std::string Sha256Hex(std::string_view data)
{
    // The standard's initial hash value, the starting state for every message.
    std::array<std::uint32_t, 8> state = { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 };
    // The message, a 0x80 byte, zeros up to 56 mod 64, then the bit length big-endian.
    std::string padded(data);
    padded.push_back(static_cast<char>(0x80));
    // For "abc": 3 bytes plus 0x80 make 4, then 52 zeros reach 56, and the 8 length bytes complete
    // one block of 64; a 56-byte message grows to 57 and pads to 120, so it needs two blocks.
    while (padded.size() % 64 != 56)
        padded.push_back('\0');
    // The length in bits; 3 bytes give 24, written big-endian as seven zero bytes and then 0x18.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        padded.push_back(static_cast<char>((bits >> shift) & 0xFF));
    for (std::size_t offset = 0; offset < padded.size(); offset += 64)
        CompressBlock(state, reinterpret_cast<const unsigned char*>(padded.data() + offset));

    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Each state word becomes 8 lower-case hex digits, most significant nibble first, so the
    // result is always 64 characters.
    for (std::uint32_t word : state) {
        for (int shift = 28; shift >= 0; shift -= 4)
            hex.push_back(kHex[(word >> shift) & 0xF]);
    }
    return hex;
}

} // namespace ktado
