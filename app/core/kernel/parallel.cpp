#include "core/kernel/parallel.h"

#include <OSD_Parallel.hxx>

namespace corvalen::kernel {
namespace {

struct IndexWork {
  const std::function<void(std::size_t)>& work;
  void operator()(int i) const { work(static_cast<std::size_t>(i)); }
};

}  // namespace

void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (count == 0) return;
  OSD_Parallel::For(0, static_cast<int>(count), IndexWork{work});
}

}  // namespace corvalen::kernel
