#pragma once

#include "convert.h"
#include "platform/cad/core/dictionary.h"
#include "resbuf.h"

// An Xrecord's data as a value list, the way modules read and write it.

// A copy of the Xrecord's items as a value list in their order, which the caller releases with
// acutRelRb; null for an empty Xrecord. The record must be open.
inline Acad::ErrorStatus acdbXrecordRbChain(const AcDbXrecord& xrec, resbuf** list) {
    if (!list)
        return Acad::eInvalidInput;
    *list = nullptr;
    if (!xrec.isReadEnabled())
        return Acad::eNotOpenForRead;
    cad::api::ChainBuilder chain;
    for (const cad::TypedValue& item : xrec.data())
        chain.append(cad::api::toResbuf(item));
    *list = chain.release();
    return Acad::eOk;
}

// Replaces the Xrecord's items by those of the list (null: no items). The record must be open for
// write; an item whose value does not fit its group code leaves the record unchanged.
inline Acad::ErrorStatus acdbXrecordSetFromRbChain(AcDbXrecord& xrec, const resbuf* list) {
    if (!xrec.isWriteEnabled())
        return Acad::eNotOpenForWrite;
    cad::TypedValueList items;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        std::optional<cad::TypedValue> item = cad::api::fromResbuf(rb);
        if (!item)
            return Acad::eInvalidInput;
        items.push_back(std::move(*item));
    }
    xrec.setData(std::move(items));
    return Acad::eOk;
}
