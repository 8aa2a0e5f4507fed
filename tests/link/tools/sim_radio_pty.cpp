// Serves a simulated radio on a pseudo-terminal until its standard input
// closes, for clone tests and for trying the program by hand.
//
//   sim_radio_pty [--echo] [--pace BYTES_PER_SECOND] [--fault NAME] [--seed N] [--load FILE] [--dump FILE]
//
// Prints the terminal's path on the first line of its output. With --load the
// radio starts with the memory image in FILE instead of its pattern; with
// --dump the radio's memory is written to FILE when the program ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/sim_radio.h"

int main(int argc, char** argv)
{
    testsupport::SimRadioOptions options;
    bool echo = false;
    unsigned pace = 0;
    std::string dump, load;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--echo") {
            echo = true;
        } else if (a == "--pace" && hasValue) {
            pace = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--seed" && hasValue) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--load" && hasValue) {
            load = argv[++i];
        } else if (a == "--dump" && hasValue) {
            dump = argv[++i];
        } else if (a == "--fault" && hasValue) {
            const auto f = testsupport::RadioFaultFromName(argv[++i]);
            if (!f) {
                std::fprintf(stderr, "unknown fault %s; known:", argv[i]);
                for (auto k : testsupport::AllRadioFaults())
                    std::fprintf(stderr, " %s", testsupport::RadioFaultName(k));
                std::fprintf(stderr, "\n");
                return 2;
            }
            options.fault = *f;
        } else {
            std::fprintf(stderr, "usage: %s [--echo] [--pace BPS] [--fault NAME] [--seed N] [--load FILE] [--dump FILE]\n", argv[0]);
            return 2;
        }
    }
    testsupport::PtySimServer server(options, echo, pace);
    if (server.Path().empty()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    if (!load.empty()) {
        std::ifstream in(load, std::ios::binary);
        const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || image.empty()) {
            std::fprintf(stderr, "cannot read %s\n", load.c_str());
            return 1;
        }
        server.LoadMemory(image);
    }
    std::printf("%s\n", server.Path().c_str());
    std::fflush(stdout);
    char buf[256];
    while (::read(0, buf, sizeof buf) > 0) {
    }
    if (!dump.empty()) {
        const auto memory = server.Memory();
        FILE* f = std::fopen(dump.c_str(), "wb");
        if (!f || std::fwrite(memory.data(), 1, memory.size(), f) != memory.size())
            return 1;
        std::fclose(f);
    }
    return 0;
}
