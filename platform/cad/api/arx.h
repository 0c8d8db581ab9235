#pragma once

// Everything a module includes from the host.
#include "acdb.h"
#include "acdocman.h"
#include "aced.h"
#include "acrx.h"
#include "adscodes.h"
#include "platform/cad/core/blockref.h"
#include "platform/cad/core/curves.h"
#include "platform/cad/core/database.h"
#include "platform/cad/core/hatch.h"
#include "platform/cad/core/modeler.h"
#include "platform/cad/core/polyline.h"
#include "platform/cad/core/region.h"
#include "platform/cad/core/text.h"
#include "platform/cad/ge/ge.h"
#include "resbuf.h"
