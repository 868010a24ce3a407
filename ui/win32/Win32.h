// The Windows headers of the front end in one place. windows.h defines far and near as
// nothing, and the game's own headers use them as names: they go once the headers that
// still need them are in.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <windowsx.h>

#undef far
#undef near
