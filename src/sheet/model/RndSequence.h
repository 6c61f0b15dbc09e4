#pragma once

#include <cstdint>

// The pseudo-random numbers of the formula function rnd: a fixed-seed generator, so every run
// of the program produces the same sequence. Each number lies in [0, 1).
class RndSequence {
  public:
    RndSequence();

    // x < 0: the same number for the same x (x seeds the sequence); x = 0: the number most
    // recently returned (before any, the one the next call would give); x > 0: the next number
    // of the sequence.
    double Rnd(double x);

    // The program's one sequence, shared by every formula of every sheet.
    static RndSequence& Shared();

  private:
    double Advance();

    uint64_t state_;
    double last_;
};
