// Compile time of the shipped dialogue scripts, against reading and line-splitting the same text.

#include "game/Dialogue/DialogueScripts.h"
#include "platform/Yarn/ScriptFolder.h"

#include <benchmark/benchmark.h>
#include <string_view>

namespace {

using namespace Platform::Yarn;

size_t CountLines(const std::vector<SourceFile>& files) {
    size_t lines = 0;
    for (const auto& f : files) {
        std::string_view text = f.text;
        size_t start = 0;
        while (start <= text.size()) {
            size_t nl = text.find('\n', start);
            std::string_view line =
                text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
            benchmark::DoNotOptimize(line.data());
            ++lines;
            if (nl == std::string_view::npos)
                break;
            start = nl + 1;
        }
    }
    return lines;
}

size_t TotalBytes(const std::vector<SourceFile>& files) {
    size_t bytes = 0;
    for (const auto& f : files)
        bytes += f.text.size();
    return bytes;
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = Orvane::Tessary::Dialogue::DialogueScripts::ShippedFolder();
    return folder;
}

// Baseline: read every script file and split it into lines.
void BM_ReadAndSplitLines(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto files = ReadScriptFolder(Folder());
        benchmark::DoNotOptimize(CountLines(files));
        bytes = TotalBytes(files);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMicrosecond);

// What start-up does: read every script file and compile them together.
void BM_ReadAndCompile(benchmark::State& state) {
    size_t bytes = TotalBytes(ReadScriptFolder(Folder()));
    size_t nodes = 0;
    for (auto _ : state) {
        auto program = CompileScriptFolder(Folder());
        nodes = program->nodes.size();
        benchmark::DoNotOptimize(program.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ReadAndCompile)->Unit(benchmark::kMicrosecond);

// The same two without the file reads: the text is already in memory.
void BM_SplitLinesInMemory(benchmark::State& state) {
    auto files = ReadScriptFolder(Folder());
    for (auto _ : state)
        benchmark::DoNotOptimize(CountLines(files));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(files)));
}
BENCHMARK(BM_SplitLinesInMemory)->Unit(benchmark::kMicrosecond);

void BM_CompileInMemory(benchmark::State& state) {
    auto files = ReadScriptFolder(Folder());
    for (auto _ : state) {
        auto program = Compile(files);
        benchmark::DoNotOptimize(program.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes(files)));
}
BENCHMARK(BM_CompileInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
