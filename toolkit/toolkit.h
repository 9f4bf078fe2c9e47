#pragma once

// The screen toolkit that both programs link.
#include "toolkit/colour_editor.h"
#include "toolkit/input_fields.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"
