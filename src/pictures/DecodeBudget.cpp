// One memory budget for the pictures being decoded at once, shared by every decoding thread.
#include "pictures/DecodeBudget.h"

#include "platform/JpegCodec.h"

#include <algorithm>
#include <utility>

DecodeBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Reservation& DecodeBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        // Gives back what this reservation held before taking over the other's bytes; otherwise
        // they would stay counted in the budget.
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void DecodeBudget::Reservation::Release() noexcept {
    if (budget_ != nullptr)
        budget_->Release(bytes_);
    // Cleared so that a second Release gives nothing back twice.
    budget_ = nullptr;
    bytes_ = 0;
}

DecodeBudget::Reservation DecodeBudget::Reserve(std::uint64_t bytes) {
    if (bytes == 0)
        return {};
    std::unique_lock lock(mutex_);
    // Tickets serve requests in order of arrival: a small request waits behind an earlier large
    // one, which therefore cannot be overtaken again and again.
    const std::uint64_t ticket = nextTicket_++;
    ++waiting_;
    changed_.wait(lock, [&] { return ticket == serving_ && Fits(bytes); });
    --waiting_;
    ++serving_;
    reserved_ += bytes;
    peak_ = std::max(peak_, reserved_);
    lock.unlock();
    // The next in line may fit beside this one.
    changed_.notify_all();
    // The reservation points back at this budget, which must outlive it.
    return {this, bytes};
}

void DecodeBudget::Release(std::uint64_t bytes) noexcept {
    {
        std::lock_guard lock(mutex_);
        reserved_ -= bytes;
    }
    // Wakes all waiters, since only the one whose ticket is being served can go on and a single
    // wake-up might reach another.
    changed_.notify_all();
}

std::uint64_t DecodeBudget::Limit() const {
    std::lock_guard lock(mutex_);
    return limit_;
}

void DecodeBudget::SetLimit(std::uint64_t limit) {
    {
        std::lock_guard lock(mutex_);
        limit_ = limit;
    }
    // A higher limit may admit the request at the head of the line; bytes already reserved stay so
    // under a lower one.
    changed_.notify_all();
}

std::uint64_t DecodeBudget::Reserved() const {
    std::lock_guard lock(mutex_);
    return reserved_;
}

std::uint64_t DecodeBudget::PeakReserved() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

void DecodeBudget::ResetPeak() {
    std::lock_guard lock(mutex_);
    // Restarts from what is still reserved, so the peak is not below current use.
    peak_ = reserved_;
}

int DecodeBudget::Waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

std::uint64_t PixelBytes(QSize size) {
    // Widened before multiplying, as 40000 x 30000 pixels take 4,800,000,000 bytes, too many for
    // 32 bits. A negative side, as in an invalid QSize, counts as 0.
    return std::uint64_t(std::max(size.width(), 0)) * std::uint64_t(std::max(size.height(), 0)) * 4;
}

DecodeBudget& PictureDecodeBudget() {
    static DecodeBudget budget(MaxDecodedBytes);
    return budget;
}
