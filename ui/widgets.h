// The modal widgets. Each saves the screen under its box, polls keyboard and mouse until done
// (waiting on the console when a pass finds nothing), puts the screen back and returns its result.
// Lists are passed as spans whose size is the item count; element 0 is item 1.
#pragma once

#include "ui/choose_box.h"
#include "ui/edit_field.h"
#include "ui/ok_box.h"
#include "ui/popup_menu.h"
#include "ui/scroll_menu.h"
#include "ui/scroll_tag.h"
