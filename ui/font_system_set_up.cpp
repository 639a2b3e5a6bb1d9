#include "ui/font_system_set_up.h"

#ifdef KANBELOGEN_WITH_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kanbelogen {

FontSystemSetUp::FontSystemSetUp() {
#ifdef KANBELOGEN_WITH_FONTCONFIG
  // fontconfig sets up its current configuration once per process and may be called from any
  // thread; the toolkit's own FcInit then finds it done.
  reading_ = std::jthread([] { FcInit(); });
#endif
}

void FontSystemSetUp::Wait() {
  if (reading_.joinable()) reading_.join();
}

}  // namespace kanbelogen
