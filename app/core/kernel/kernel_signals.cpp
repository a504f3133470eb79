#include "core/kernel/kernel_signals.h"

#include <OSD.hxx>

#include <array>
#include <csignal>

namespace corvalen::kernel {
namespace {

constexpr std::array kRoutedSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// OCCT also takes these; they keep their own course everywhere.
constexpr std::array kReturnedSignals{SIGHUP, SIGINT, SIGQUIT, SIGSYS};

struct SavedActions {
  std::array<struct sigaction, kRoutedSignals.size()> before{};  // what the process had
  std::array<struct sigaction, kRoutedSignals.size()> kernel{};  // what OCCT installed
};

SavedActions saved;
thread_local int guarded_depth = 0;

std::size_t routed_index(int signal_number) {
  for (std::size_t i = 0; i < kRoutedSignals.size(); ++i)
    if (kRoutedSignals[i] == signal_number) return i;
  return kRoutedSignals.size();
}

void call(const struct sigaction& action, int signal_number, siginfo_t* info, void* context) {
  if (action.sa_flags & SA_SIGINFO)
    action.sa_sigaction(signal_number, info, context);
  else
    action.sa_handler(signal_number);
}

void route(int signal_number, siginfo_t* info, void* context) {
  const std::size_t index = routed_index(signal_number);
  if (index == kRoutedSignals.size()) return;
  if (guarded_depth > 0) {
    // OCCT's handler jumps back into the guarded region and never returns here: unblock the signal first,
    // as the jump does not restore the mask.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    call(saved.kernel[index], signal_number, info, context);
    return;
  }
  const struct sigaction& before = saved.before[index];
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    call(before, signal_number, info, context);
    return;
  }
  // The default action: a fault re-runs its instruction when the handler returns, a sent signal is
  // delivered again once it is unblocked on return.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void install_signal_routing() {
  static const bool done = [] {
    std::array<struct sigaction, kReturnedSignals.size()> returned{};
    for (std::size_t i = 0; i < kRoutedSignals.size(); ++i) sigaction(kRoutedSignals[i], nullptr, &saved.before[i]);
    for (std::size_t i = 0; i < kReturnedSignals.size(); ++i) sigaction(kReturnedSignals[i], nullptr, &returned[i]);
    OSD::SetSignal(OSD_SignalMode_Set, false);
    for (std::size_t i = 0; i < kReturnedSignals.size(); ++i) sigaction(kReturnedSignals[i], &returned[i], nullptr);

    struct sigaction router {};
    router.sa_sigaction = route;
    router.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&router.sa_mask);
    for (std::size_t i = 0; i < kRoutedSignals.size(); ++i) sigaction(kRoutedSignals[i], &router, &saved.kernel[i]);
    return true;
  }();
  (void)done;
}

GuardedRegion::GuardedRegion() { ++guarded_depth; }
GuardedRegion::~GuardedRegion() { --guarded_depth; }

}  // namespace corvalen::kernel
