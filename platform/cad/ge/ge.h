#pragma once

// The geometry value types of the host: points, vectors, matrices, planes, arrays.
#include "array.h"
#include "matrix3d.h"
#include "plane.h"
#include "point3d.h"
#include "tol.h"
#include "vector3d.h"
