#pragma once

#include <string>

class AcDbDatabase;

namespace cad::editor {
class Document;
}

// An open drawing as modules see it.
class AcApDocument {
  public:
    explicit AcApDocument(cad::editor::Document& doc) : doc_(doc) {}
    AcDbDatabase* database() const;
    // The full path of the drawing file.
    const char* fileName() const;
    // The file name shown in the title.
    const char* docTitle() const;
    cad::editor::Document& document() const { return doc_; }

  private:
    cad::editor::Document& doc_;
    mutable std::string name_, title_;
};

// Hears of drawings being created, activated and closed.
class AcApDocManagerReactor {
  public:
    virtual ~AcApDocManagerReactor() = default;
    virtual void documentCreated(AcApDocument*) {}
    virtual void documentActivated(AcApDocument*) {}
    virtual void documentToBeDestroyed(AcApDocument*) {}
};

// The open drawings. Reactors may be added before the host has opened any drawing (a module's
// static construction) and removed after it has closed them all.
class AcApDocManager {
  public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    int documentCount() const;
    AcApDocument* document(const AcDbDatabase* db) const;
    void addReactor(AcApDocManagerReactor* reactor);
    void removeReactor(AcApDocManagerReactor* reactor);
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()
// The current document (null when none is open).
AcApDocument* curDoc();

// The database of the current drawing, as the host's application services give it.
class AcDbHostApplicationServices {
  public:
    AcDbDatabase* workingDatabase() const;
};
AcDbHostApplicationServices* acdbHostApplicationServices();
