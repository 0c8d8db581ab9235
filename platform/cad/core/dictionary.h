#pragma once

#include <memory>
#include <string>
#include <vector>

#include "object.h"

// A dictionary: named entries that own (or point to) other objects, in insertion order.
class AcDbDictionary : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbDictionary)

  public:
    AcDbDictionary() = default;
    CAD_DEFINE_CLONE(AcDbDictionary)

    // eKeyNotFound when there is no such entry (or its object was erased).
    Acad::ErrorStatus getAt(const std::string& key, AcDbObjectId& id) const;
    bool has(const std::string& key) const;
    // Stores the object under the key; an entry of that key is replaced and its object erased.
    // The database takes the object and gives it a handle.
    Acad::ErrorStatus setAt(const std::string& key, std::unique_ptr<AcDbObject> object,
                            AcDbObjectId& id);
    Acad::ErrorStatus setAt(const std::string& key, AcDbObjectId existing);
    // Removes the entry and erases its object.
    Acad::ErrorStatus remove(const std::string& key);
    // Removes the entry only; the object stays.
    Acad::ErrorStatus remove(const std::string& key, AcDbObjectId& id);

    int numEntries() const;
    struct Entry {
        std::string key;
        AcDbObjectId id;
    };
    std::vector<Entry> entries() const;
    // Every entry as stored, also those whose object is missing or erased.
    const std::vector<Entry>& rawEntries() const { return entries_; }
    // Entry attached as read from a file, without ownership checks.
    void attachEntry(std::string key, AcDbObjectId id) { entries_.push_back({std::move(key), id}); }
    bool treatElementsAsHard() const { return hardOwner_; }
    void setTreatElementsAsHard(bool on) { hardOwner_ = on; }
    int mergeStyle() const { return mergeStyle_; }
    void setMergeStyle(int s) { mergeStyle_ = s; }

  private:
    std::vector<Entry> entries_;
    bool hardOwner_ = false;
    int mergeStyle_ = 1;
};

// An Xrecord: a list of typed values stored under a dictionary key.
class AcDbXrecord : public AcDbObject {
    CAD_DECLARE_MEMBERS(AcDbXrecord)

  public:
    AcDbXrecord() = default;
    CAD_DEFINE_CLONE(AcDbXrecord)

    const cad::TypedValueList& data() const { return data_; }
    void setData(cad::TypedValueList data) { data_ = std::move(data); }
    int mergeStyle() const { return mergeStyle_; }
    void setMergeStyle(int s) { mergeStyle_ = s; }

  private:
    cad::TypedValueList data_;
    int mergeStyle_ = 1;
};
