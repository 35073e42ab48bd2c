#pragma once

#include <utility>

namespace Vantrel::QST {

// Sets a process-wide switch (or any other variable) for the length of a run and gives it back its
// earlier value when the run ends, also when the run ends by an exception. Move-only values are
// moved in and out. One thread, like the switches themselves.
template <typename T> class ScopedSwitch {
  public:
    ScopedSwitch(T& variable, T value)
        : variable(variable), saved(std::exchange(variable, std::move(value))) {}
    ~ScopedSwitch() { variable = std::move(saved); }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

  private:
    T& variable;
    T saved;
};

} // namespace Vantrel::QST
