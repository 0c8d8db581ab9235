#pragma once

#include <cstddef>

#include "platform/cad/core/database.h"
#include "platform/cad/ge/matrix3d.h"
#include "resbuf.h"

// The database side of the host's C interface: entity names and lists, tables, registered
// applications, typed opens.

// --- entity lists
// ------------------------------------------------------------------------------------ The entity's
// list: (-1 name) (0 type) (5 handle) (330 owner), then its group-code items; 60 appears only for
// an invisible entity. Null for an invalid name. The caller releases the list.
resbuf* acdbEntGet(const ads_name entity);
// The same with the Xdata of the applications named in `apps` (RTSTR items, "*" for all) after
// a -3 item, each as 1001 followed by its items.
resbuf* acdbEntGetX(const ads_name entity, const resbuf* apps);
// Sets the fields present in the list on the entity named by its -1 item; a -3 part replaces the
// Xdata of the applications it names. Nothing changes when an item does not fit.
int acdbEntMod(const resbuf* list);
int acdbEntUpd(const ads_name entity);
// Makes an entity in model space from a list starting with its type (0, or RTDXF0 in lists built
// with acutBuildList, where 0 ends the list); layer 8 defaults to the
// current layer. BLOCK ... ENDBLK makes a block definition of the entities in between; a BLOCK
// with flag 1 or the name "*U" gets the next anonymous name "*Un".
int acdbEntMake(const resbuf* list);
// The same, giving the name of what was made (for ENDBLK: the block table record).
int acdbEntMakeX(const resbuf* list, ads_name result);
// Erases the entity, or brings an erased one back.
int acdbEntDel(const ads_name entity);
int acdbEntLast(ads_name result);
int acdbEntNext(const ads_name entity, ads_name result);
int acdbHandEnt(const ACHAR* handle, ads_name result);
// The record of a table ("LAYER", "LTYPE", "BLOCK", "UCS", "APPID", "STYLE", ...) as a list.
resbuf* acdbTblSearch(const ACHAR* table, const ACHAR* name, int setNext);
// Registers an application for Xdata; RTNORM also when it is registered already.
int acdbRegApp(const ACHAR* app);
int acdbNamedObjDict(ads_name result);

// --- names and ids
// -----------------------------------------------------------------------------------
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id);

// --- typed opens
// --------------------------------------------------------------------------------------- Opening
// an object of another class gives eNotThatKindOfClass (46) and leaves it closed.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
    object = nullptr;
    AcDbDatabase* db = id.database();
    if (id.isNull() || !db)
        return Acad::eNullObjectId;
    return db->openObject(object, id, mode, openErased);
}

// An object opened for the lifetime of the pointer and closed by it.
template <class T>
class AcDbObjectPointer {
  public:
    AcDbObjectPointer() = default;
    AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        open(id, mode, openErased);
    }
    ~AcDbObjectPointer() { close(); }
    AcDbObjectPointer(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;

    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        close();
        status_ = acdbOpenObject(object_, id, mode, openErased);
        return status_;
    }
    Acad::ErrorStatus openStatus() const { return status_; }
    T* object() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    Acad::ErrorStatus close() {
        if (!object_)
            return Acad::eNullEntityPointer;
        object_->close();
        object_ = nullptr;
        return Acad::eOk;
    }

  private:
    T* object_ = nullptr;
    Acad::ErrorStatus status_ = Acad::eNullObjectId;
};
using AcDbEntityPointer = AcDbObjectPointer<AcDbEntity>;

// --- coordinates and texts
// ------------------------------------------------------------------------------- The current UCS
// of the drawing (the current one for null) as a UCS-to-world matrix.
bool acdbUcsMatrix(AcGeMatrix3d& matrix, AcDbDatabase* db = nullptr);
// An angle (radians) as text: unit 0 degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians,
// -1 the drawing's AUNITS; prec decimals (-1: AUPREC).
int acdbAngToS(ads_real angle, int unit, int prec, ACHAR* result, std::size_t bufLen = 64);
// A distance as text: unit 2 decimal (others are written as decimal), prec decimals (-1: LUPREC).
int acdbRToS(ads_real value, int unit, int prec, ACHAR* result, std::size_t bufLen = 64);
// Reports a failure of a database call on the command line.
void acdbFail(const ACHAR* text);
