// Writes seed corpora for the fuzz targets from the same reply builder the tests use.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "status/reply_builder.h"

namespace {
void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(dir);
    if (FILE* f = std::fopen((dir / name).c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path status = std::filesystem::path(argv[1]) / "fuzz_status_reply";
    Write(status, "ascii_levels", AsciiReply("ST:04;IQ:6432NA;"));
    Write(status, "ascii_all", AsciiReply("ST:02;ER:05;ST:07;WR:11,30;RC:0a;INK:0301,FFfe;CA:81;"));
    Write(status, "ascii_ff_end", AsciiReply("ST:01;", 0xFF));
    Write(status, "binary_state", BinaryReply().Tag(0x01, {0x04}).Tag(0x02, {0x05}).Build());
    Write(status, "binary_inks",
          BinaryReply()
              .Tag(0x01, {0x00})
              .Tag(0x0F, {3, 0x03, 1, 50, 0x09, 2, 'n', 0x01, 0, 200, 0x05, 3, 0})
              .Tag(0x04, {0x11, 0x32})
              .Tag(0x13, {0x81, 0x00})
              .Build());
    Write(status, "binary_ink4",
          BinaryReply()
              .Tag(0x0F, {4, 0x05, 3, 'r', 0xAA, 0x07, 0, 'i', 0xBB})
              .Tag(0x01, {4})
              .Build());

    // A job blob: header, one kind-10 entry with the job ID "1234", byte list 1, 7.
    Bytes job(24 + 16 + 8 + 2, 0);
    auto put32 = [&job](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) job[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, static_cast<uint32_t>(job.size()));
    put32(4, 24);            // header size
    put32(8, 16);            // entry table size: the byte list follows it
    put32(16, 1);            // one entry
    put32(20, 2);            // byte list length
    put32(24, 24 + 16 + 2);  // data offset of the job ID text
    put32(28, 8);            // four UTF-16 digits
    put32(32, 10);           // kind: job ID
    job[40] = 1;
    job[41] = 7;
    const char digits[] = "1234";
    for (int i = 0; i < 4; ++i) job[42 + 2 * i] = static_cast<uint8_t>(digits[i]);
    Write(std::filesystem::path(argv[1]) / "fuzz_job_info", "file_port_job", job);
    const std::filesystem::path hbm = std::filesystem::path(argv[1]) / "fuzz_hbm_status";
    Write(hbm, "hbm_status", Bytes{'h', 'b', 'm', 0x01, 2, 0, 0, 0xFE, 2, 22, 0});
    Write(hbm, "hbm_end", Bytes{'H', 'B', 'M', 0xFE, 1, 5, 0xFF, 0});
    Write(hbm, "ascii_ink_low", AsciiReply("ST:04;WR:11,30;IQ:640000FE;"));
    Write(hbm, "binary_ink_error",
          BinaryReply().Tag(0x01, {0x00}).Tag(0x02, {0x05}).Tag(0x0F, {3, 0x03, 1, 'n'}).Build());
    return 0;
}
