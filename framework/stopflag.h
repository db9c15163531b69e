// SPDX-License-Identifier: GPL-3.0-or-later
// Stopping a decoding whose picture is no longer wanted.
#pragma once

#include <atomic>
#include <exception>

// Set, from any thread, when the picture being decoded is no longer wanted;
// the decoders look at it every few rows.
using StopFlag = std::atomic<bool>;

// What a decoder throws when it stopped on its StopFlag: neither a picture
// nor a failure of the file.
struct DecodingStopped : std::exception {
    const char* what() const noexcept override { return "decoding stopped"; }
};

inline bool StopAsked(const StopFlag* stop) { return stop && stop->load(std::memory_order_relaxed); }
