#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Vantrel::Common {

// Raised when a CBuffer cannot get its memory; what() names the operation, e.g.
// "Vantrel::Common::CBuffer<unsigned char>::SetSize".
class CBufferAllocationError : public std::bad_alloc {
  public:
    explicit CBufferAllocationError(std::string text) : text(std::move(text)) {}
    [[nodiscard]] const char* what() const noexcept override { return text.c_str(); }

  private:
    std::string text;
};

namespace Detail {

// The element names the error texts use, fixed so that reports read the same everywhere:
// "wchar_t" for the 16-bit character and "unsigned long" for the 32-bit word.
template <typename T> constexpr const char* BufferElementName() {
    if constexpr (std::is_same_v<T, char16_t>) {
        return "wchar_t";
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return "unsigned char";
    } else {
        static_assert(std::is_same_v<T, std::uint32_t>, "CBuffer holds char16_t, bytes or words");
        return "unsigned long";
    }
}

template <typename T> std::string BufferOperationName(const char* operation) {
    return std::string("Vantrel::Common::CBuffer<") + BufferElementName<T>() + ">::" + operation;
}

} // namespace Detail

// A heap array of a fixed element type that knows its element count and can be told whether a
// failed allocation throws (CBufferAllocationError) or makes SetSize return false. Counts are
// 32-bit signed, as the callers pass them; a negative count is a request that cannot be satisfied.
// The buffer owns its array; it can be moved but not copied. One thread.
template <typename T> class CBuffer {
  public:
    CBuffer() = default;

    // Allocates count elements (contents unspecified); throws CBufferAllocationError naming
    // "::CBuffer" when that fails.
    explicit CBuffer(std::int32_t count) {
        if (!Allocate(count)) {
            throw CBufferAllocationError(Detail::BufferOperationName<T>("CBuffer"));
        }
    }

    CBuffer(CBuffer&& other) noexcept
        : data(std::move(other.data)), count(std::exchange(other.count, 0)),
          throwOnFailure(other.throwOnFailure) {}
    CBuffer& operator=(CBuffer&& other) noexcept {
        data = std::move(other.data);
        count = std::exchange(other.count, 0);
        throwOnFailure = other.throwOnFailure;
        return *this;
    }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    virtual ~CBuffer() = default;

    virtual void SetThrowOnFailure(bool value) { throwOnFailure = value; }

    [[nodiscard]] virtual std::int32_t GetSize() const { return count; }

    // Gives the buffer exactly n elements. The same count keeps the contents; any other count
    // drops them (the new contents are unspecified). 0 empties the buffer. When memory cannot
    // be had the buffer stays empty and, with throw on failure off, the result is false.
    virtual bool SetSize(std::int32_t n) {
        if (n == count) {
            return true;
        }
        Release();
        if (n == 0 || Allocate(n)) {
            return true;
        }
        if (throwOnFailure) {
            throw CBufferAllocationError(Detail::BufferOperationName<T>("SetSize"));
        }
        return false;
    }

    [[nodiscard]] virtual T* GetData() { return data.get(); }
    [[nodiscard]] virtual const T* GetData() const { return data.get(); }

    // Stores the value in every element; returns the count.
    virtual std::int32_t Fill(T value) {
        std::fill_n(data.get(), count, value);
        return count;
    }

    // Copies every element of another buffer of the same non-zero count; throws
    // std::length_error (nothing copied) for any other pair of counts.
    virtual void CopyData(const CBuffer& other) {
        if (count == 0 || other.count != count) {
            throw std::length_error(Detail::BufferOperationName<T>("CopyData") +
                                    ": incomatible sizes");
        }
        std::copy_n(other.data.get(), count, data.get());
    }

    [[nodiscard]] std::span<T> Span() { return {data.get(), static_cast<std::size_t>(count)}; }
    [[nodiscard]] std::span<const T> Span() const {
        return {data.get(), static_cast<std::size_t>(count)};
    }

  private:
    void Release() {
        data.reset();
        count = 0;
    }

    bool Allocate(std::int32_t n) {
        if (n < 0) {
            return false;
        }
        try {
            data = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return false;
        }
        count = n;
        return true;
    }

    std::unique_ptr<T[]> data;
    std::int32_t count = 0;
    bool throwOnFailure = true;
};

} // namespace Vantrel::Common
