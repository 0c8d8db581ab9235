#pragma once

// Everything dialog code written in the MFC manner includes.
#include "platform/ui/cstring.h"
#include "platform/ui/cstringlist.h"
#include "platform/ui/ctime.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource.h"
#include "platform/ui/win_types.h"
#include "platform/ui/wnd.h"
