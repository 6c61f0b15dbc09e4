#include "sheet/model/RndSequence.h"

#include <bit>

namespace {

constexpr uint64_t kInitialState = 0x853c49e6748fea9bULL;
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;

// The top 53 bits of a 64-bit word as a fraction in [0, 1).
double ToUnitInterval(uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// Mixes the bits of a seed so that nearby seeds start far apart.
uint64_t MixSeed(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

RndSequence::RndSequence() : state_(kInitialState), last_(0.0) {
    RndSequence preview = *this;
    last_ = preview.Advance();
}

double RndSequence::Advance() {
    state_ = state_ * kMultiplier + kIncrement;
    return ToUnitInterval(MixSeed(state_));
}

double RndSequence::Rnd(double x) {
    if (x < 0) {
        state_ = MixSeed(std::bit_cast<uint64_t>(x));
        last_ = Advance();
    } else if (x > 0) {
        last_ = Advance();
    }
    return last_;
}

RndSequence& RndSequence::Shared() {
    static RndSequence sequence;
    return sequence;
}
