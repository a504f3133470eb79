// Where a fatal signal goes: inside guarded kernel work it becomes the guard's failure text; anywhere else
// it ends the process by the signal (or, in a sanitized build, with the sanitizer's report).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

#include "core/kernel/guard.h"

namespace corvalen {
namespace {

// A caught signal has no message of its own, so the guard has only this general sentence to give.
constexpr const char* kKernelFailed = "The modelling kernel could not complete the operation.";

#if defined(__SANITIZE_ADDRESS__)
// One compiler family announces the sanitizer with this macro, another through __has_feature. The
// second test is nested because a preprocessor without __has_feature could not parse a call to it
// in the same condition.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A write to an unmapped page that no compiler check catches first (not null, aligned).
void write_to_unmapped_page() {
  // Being volatile, the address is unknown to the optimiser, which must emit the write. 64 is a
  // multiple of 4, as an int needs, and lies in the lowest page.
  volatile std::uintptr_t address = 64;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// `sanitizer_report` is a pattern sought in the dying process's error output; a build without the
// sanitizer ignores it.
struct Outside {
  const char* name;
  int signal_number;
  void (*send)();
  const char* sanitizer_report;
};

class SignalOutsideKernelWork : public ::testing::TestWithParam<Outside> {};

TEST_P(SignalOutsideKernelWork, EndsTheProcessByTheSignal) {
  const Outside& outside = GetParam();
  // Start-up comes before the signal, so the cases cover a process whose kernel is already set up.
  kernel::initialize();
  // The sanitizer catches the signal, prints its report and exits with code 1, so no death by
  // signal is seen there. In the plain build the empty pattern accepts whatever is printed.
  if (kSanitized)
    EXPECT_EXIT(outside.send(), ::testing::ExitedWithCode(1), outside.sanitizer_report);
  else
    EXPECT_EXIT(outside.send(), ::testing::KilledBySignal(outside.signal_number), "");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalOutsideKernelWork,
    ::testing::Values(Outside{"segmentation_fault", SIGSEGV, write_to_unmapped_page, "AddressSanitizer: SEGV"},
                      Outside{"sent_segmentation_fault", SIGSEGV, [] { raise(SIGSEGV); }, "AddressSanitizer: SEGV"},
                      Outside{"arithmetic_fault", SIGFPE, [] { raise(SIGFPE); }, "AddressSanitizer: FPE"},
                      Outside{"bus_error", SIGBUS, [] { raise(SIGBUS); }, "AddressSanitizer: BUS"}),
    [](const ::testing::TestParamInfo<Outside>& outside) { return std::string(outside.param.name); });

// Both writes happen in the child process of the death test. If the guard returned any other text,
// the second write would be skipped, the child would survive and the test would fail.
TEST(SignalOutsideKernelWork, AfterGuardedWorkFailedEndsTheProcessByTheSignal) {
  const auto guarded_then_outside = [] {
    if (kernel::run_guarded(write_to_unmapped_page) == kKernelFailed) write_to_unmapped_page();
  };
  if (kSanitized)
    EXPECT_EXIT(guarded_then_outside(), ::testing::ExitedWithCode(1), "AddressSanitizer: SEGV");
  else
    EXPECT_EXIT(guarded_then_outside(), ::testing::KilledBySignal(SIGSEGV), "");
}

// A signal is normally blocked while its handler runs. Leaving the handler by a jump that did not
// restore the mask would let the first attempt pass and the second kill the process, hence two
// rounds. The empty work at the end shows that no earlier failure lingers.
TEST(SignalInsideKernelWork, BecomesTheGuardsFailureEachTime) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(kernel::run_guarded(write_to_unmapped_page), kKernelFailed);
    EXPECT_EQ(kernel::run_guarded([] { raise(SIGFPE); }), kKernelFailed);
  }
  EXPECT_EQ(kernel::run_guarded([] {}), std::nullopt);
}

// The inner guard returns normally with its text, so to the outer guard the work succeeded.
// `inner` starts empty and gets a value only if control comes back to the assignment.
TEST(SignalInsideKernelWork, InNestedGuardedWorkReachesTheInnerGuard) {
  std::optional<std::string> inner;
  EXPECT_EQ(kernel::run_guarded([&] { inner = kernel::run_guarded(write_to_unmapped_page); }), std::nullopt);
  EXPECT_EQ(inner, kKernelFailed);
}

}  // namespace
}  // namespace corvalen
