#pragma once

// Status codes and small enumerations of the host's database interface.
namespace Acad {

enum ErrorStatus {
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eOutOfMemory = 6,
    eInvalidOpenState = 8,
    eFileNotFound = 11,
    eInvalidIndex = 13,
    eInvalidKey = 19,
    eKeyNotFound = 22,
    eDuplicateKey = 23,
    eWasErased = 33,
    eNotOpenForWrite = 34,
    eNotOpenForRead = 35,
    eWasOpenForWrite = 36,
    eNullObjectId = 40,
    eNullEntityPointer = 41,
    eNotInDatabase = 42,
    eAlreadyInDb = 43,
    eNoDatabase = 44,
    eNotThatKindOfClass = 46,
    eUnknownHandle = 52,
    eNullHandle = 53,
    eWrongObjectType = 54,
    eNonCoplanarGeometry = 90,
    eDegenerateGeometry = 91,
    eGeneralModelingFailure = 92,
    eCannotBeErasedByCaller = 104,
    eBadDxfSequence = 120,
    eDwgNeedsRecovery = 131,
    eInvalidDxfCode = 137,
    eNoInputFiles = 140,
    eFilerError = 150,
    eInvalidLayer = 160,
    eBadLinetypeName = 170,
    eBadColorIndex = 171,
};

}  // namespace Acad

namespace AcDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
// Which operands of an intersection may be extended beyond their ends.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

}  // namespace AcDb

namespace AcRx {

enum DictIterType { kDictSorted = 0, kDictCollated = 1 };

}  // namespace AcRx

const char* acadErrorStatusText(Acad::ErrorStatus es);
