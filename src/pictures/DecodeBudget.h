// One memory budget for the pictures being decoded at once, shared by every decoding thread.
#pragma once

#include <QSize>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Each decode reserves, in one reservation, the bytes of its file (or of the helper's PNG) and of
// the pixels it decodes from them before it allocates either, and holds them until its big buffers
// are gone; a decode that does not fit waits for room, in order of arrival. One picture larger
// than the whole budget runs alone. A thread holds at most one reservation at a time (it waits
// only while it holds none), so waiting never deadlocks.
class DecodeBudget {
public:
    explicit DecodeBudget(std::uint64_t limit) : limit_(limit) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Bytes held from Reserve until it is destroyed (or replaced by another).
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        ~Reservation() { Release(); }
        std::uint64_t Bytes() const { return bytes_; }

    private:
        friend class DecodeBudget;
        Reservation(DecodeBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        void Release() noexcept;
        DecodeBudget* budget_ = nullptr;
        std::uint64_t bytes_ = 0;
    };

    // Waits until the bytes fit beside those reserved, or until nothing else is reserved, then
    // reserves them.
    Reservation Reserve(std::uint64_t bytes);

    std::uint64_t Limit() const;
    // A new limit for the reservations to come (tests and benchmarks use a small one).
    void SetLimit(std::uint64_t limit);
    std::uint64_t Reserved() const;
    // The most bytes reserved at once since the last ResetPeak, and the reservations waiting for
    // room now: what tests and benchmarks watch.
    std::uint64_t PeakReserved() const;
    void ResetPeak();
    int Waiting() const;

private:
    void Release(std::uint64_t bytes) noexcept;
    bool Fits(std::uint64_t bytes) const {
        return reserved_ == 0 || (reserved_ <= limit_ && bytes <= limit_ - reserved_);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t limit_;
    std::uint64_t reserved_ = 0;
    std::uint64_t peak_ = 0;
    int waiting_ = 0;
    // Tickets keep the order of arrival, so a large picture is not passed over for ever by
    // small ones that keep fitting beside the others.
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
};

// The bytes a picture of that size takes as 32-bit pixels: what its decode reserves for them.
std::uint64_t PixelBytes(QSize size);

// The budget of this process's picture decodes: the largest picture we decode (MaxDecodedBytes)
// fits alone, smaller ones side by side, and the pictures in flight never take more whatever
// the number of decoding threads.
DecodeBudget& PictureDecodeBudget();
