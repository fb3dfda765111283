#include "game/LSystem/LSystemThreads.h"

#include <algorithm>

namespace LSystemThreads {

namespace {
unsigned threadLimit = 0;
} // namespace

void SetLimit(unsigned threads) {
    threadLimit = threads;
}

size_t ToUse() {
    const size_t cores = Platform::Async::WorkerThreads::Cores();
    return std::min<size_t>(cores, threadLimit ? threadLimit : cores);
}

} // namespace LSystemThreads
