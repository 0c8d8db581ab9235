#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "objectid.h"
#include "status.h"
#include "value.h"

class AcDbDatabase;

// The runtime class of a database object: its class name and its DXF name.
struct AcRxClass {
    const char* className;
    const char* dxfName;
    const AcRxClass* parent;
    const char* name() const { return className; }
    bool isDerivedFrom(const AcRxClass* other) const;
};

// Declares the runtime class members of a concrete or abstract database class.
#define CAD_DECLARE_MEMBERS(CLASS)                                                \
  public:                                                                         \
    static const AcRxClass* desc();                                               \
    const AcRxClass* isA() const override;                                        \
    static CLASS* cast(AcDbObject* p) {                                           \
        return p && p->isKindOf(desc()) ? static_cast<CLASS*>(p) : nullptr;       \
    }                                                                             \
    static const CLASS* cast(const AcDbObject* p) {                               \
        return p && p->isKindOf(desc()) ? static_cast<const CLASS*>(p) : nullptr; \
    }

#define CAD_DEFINE_MEMBERS(CLASS, PARENT, DXFNAME)                 \
    const AcRxClass* CLASS::desc() {                               \
        static const AcRxClass k{#CLASS, DXFNAME, PARENT::desc()}; \
        return &k;                                                 \
    }                                                              \
    const AcRxClass* CLASS::isA() const {                          \
        return desc();                                             \
    }

// Base of everything stored in a drawing database: handle, owner, erase state, Xdata and an
// optional extension dictionary. Objects live in the database, which owns them; a caller opens
// one, uses it and closes it again.
class AcDbObject {
  public:
    AcDbObject() = default;
    virtual ~AcDbObject() = default;
    AcDbObject& operator=(const AcDbObject&) = delete;

    static const AcRxClass* desc();
    virtual const AcRxClass* isA() const { return desc(); }
    bool isKindOf(const AcRxClass* cls) const { return isA()->isDerivedFrom(cls); }
    const char* dxfName() const { return isA()->dxfName; }

    // A copy with the same data, not in any database.
    virtual std::unique_ptr<AcDbObject> clone() const = 0;

    AcDbObjectId objectId() const { return id_; }
    AcDbObjectId ownerId() const { return owner_; }
    AcDbHandle getHandle() const { return id_.handle(); }
    AcDbDatabase* database() const { return id_.database(); }
    Acad::ErrorStatus setOwnerId(AcDbObjectId owner) {
        owner_ = owner;
        return Acad::eOk;
    }

    bool isErased() const { return erased_; }
    Acad::ErrorStatus erase(bool erasing = true);

    // Open-state bookkeeping; objects stay in memory, so closing only ends the access.
    bool isWriteEnabled() const { return openMode_ == OpenState::Write; }
    bool isReadEnabled() const { return openMode_ != OpenState::Closed; }
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    Acad::ErrorStatus close();

    // Xdata by registered application; setting an application replaces its items.
    const std::vector<cad::XdataGroup>& xdata() const { return xdata_; }
    const cad::TypedValueList* xdataFor(std::string_view app) const;
    void setXdata(const std::string& app, cad::TypedValueList items);
    bool removeXdata(std::string_view app);
    void clearXdata() { xdata_.clear(); }

    AcDbObjectId extensionDictionary() const { return extDict_; }
    void setExtensionDictionary(AcDbObjectId id) { extDict_ = id; }

    // DXF data of this object that the model does not hold, kept to be written back.
    const cad::TypedValueList& unmodelled() const { return unmodelled_; }
    cad::TypedValueList& unmodelled() { return unmodelled_; }

  protected:
    AcDbObject(const AcDbObject& other);  // copies data, not identity

  private:
    friend class AcDbDatabase;
    enum class OpenState { Closed, Read, Write };

    AcDbObjectId id_;
    AcDbObjectId owner_;
    AcDbObjectId extDict_;
    bool erased_ = false;
    OpenState openMode_ = OpenState::Closed;
    std::vector<cad::XdataGroup> xdata_;
    cad::TypedValueList unmodelled_;
};

// Implements clone() for a copyable concrete class.
#define CAD_DEFINE_CLONE(CLASS)                          \
    std::unique_ptr<AcDbObject> clone() const override { \
        return std::make_unique<CLASS>(*this);           \
    }
