#pragma once

// The shared dialog look, as the shell's windows name it.

#include <lookdialog.h>

namespace zv::shell {

using zv::widgets::DialogLook;
using zv::widgets::dialogLook;
using zv::widgets::lookOnActivate;
using zv::widgets::lookOnClose;
using zv::widgets::lookOnShow;
using zv::widgets::showInBanner;
using zv::widgets::windowsColor;

} // namespace zv::shell
