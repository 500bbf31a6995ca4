// Hands work to the GTK main thread, in the order it was posted.
#pragma once

#include <functional>

namespace kobu::shell::gtk {

void post_to_main(std::function<void()> work);

}  // namespace kobu::shell::gtk
