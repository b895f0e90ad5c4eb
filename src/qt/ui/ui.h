// Everything the windows' behaviour uses of this toolkit (forms/seam.h states what that
// is): the controls, the windows and the collator.
#pragma once

#include "collator.h"
#include "form.h"
#include "widgets.h"
