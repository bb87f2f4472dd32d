// Throughput of the text and byte encryption beside OpenSSL's own AES-128-CBC and MD5 on the
// same machine: the "Raw" cases call EVP directly with no Base64 and no copies, which is what
// `openssl speed -evp aes-128-cbc` measures as well.
#include "services/utils/Encryption.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>
#include <random>
#include <string>
#include <vector>

using Kestrova::Utils::Encryption;

namespace {

std::string Text(size_t size) {
    std::mt19937 gen(3);
    std::string s(size, ' ');
    for (char& c : s) c = static_cast<char>('a' + gen() % 26);
    return s;
}

void Bytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0)); }

const char* key = "74QKxe";

}  // namespace

// A saved text: encrypt and Base64.
static void BM_EncryptText(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::Encrypt(text, key));
    Bytes(state);
}

static void BM_DecryptText(benchmark::State& state) {
    std::string cipher = Encryption::Encrypt(Text(size_t(state.range(0))), key);
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::Decrypt(cipher, key));
    Bytes(state);
}

// The byte transforms with a prepared cipher, no Base64.
static void BM_EncryptBytes(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    auto cipher = Encryption::GetRijndaelManaged(key);
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::Encrypt(bytes, cipher));
    Bytes(state);
}

static void BM_EncryptWithChecksum(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::EncryptWithChecksum(text, key));
    Bytes(state);
}

static void BM_Md5(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Encryption::GetMD5Hash(text));
    Bytes(state);
}

// The peer: one EVP context reused, output into a buffer made once.
static void BM_RawEvpAes128Cbc(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    auto k = Encryption::GetRijndaelManaged(key);
    std::vector<uint8_t> out(text.size() + 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    for (auto _ : state) {
        int n = 0, last = 0;
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.key.data(), k.key.data());
        EVP_EncryptUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
        EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &last);
        benchmark::DoNotOptimize(out.data());
    }
    Bytes(state);
}

static void BM_RawEvpMd5(benchmark::State& state) {
    std::string text = Text(size_t(state.range(0)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    Bytes(state);
}

#define SIZES ->Arg(64)->Arg(1024)->Arg(16 << 10)->Arg(1 << 20)
BENCHMARK(BM_EncryptText) SIZES;
BENCHMARK(BM_DecryptText) SIZES;
BENCHMARK(BM_EncryptBytes) SIZES;
BENCHMARK(BM_EncryptWithChecksum) SIZES;
BENCHMARK(BM_Md5) SIZES;
BENCHMARK(BM_RawEvpAes128Cbc) SIZES;
BENCHMARK(BM_RawEvpMd5) SIZES;
BENCHMARK_MAIN();
