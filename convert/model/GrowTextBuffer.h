#pragma once

#include <cstddef>
#include <vector>

namespace Vantrel::QST {

// Keeps at least kTextBufferSlack bytes free beyond `needed` in a writer's zero-terminated text
// buffer: grows `capacity` in steps of kTextBufferSlack, keeping the text up to its first zero.
// True when it grew. False, and nothing changed, when the size would overflow.
inline constexpr std::size_t kTextBufferSlack = 3U * 1024U * 1024U;

bool GrowTextBuffer(std::size_t needed, std::size_t& capacity, std::vector<char>& buffer);

} // namespace Vantrel::QST
