// heliaris-balance: the balance of a drawing without dialogs. Opens the drawing, takes the
// settings from a parameter file, balances the surfaces of a layer or of a list of handles and
// saves the result (optionally with the protocol and the balance tables). Started by mpirun, it
// spreads the surfaces over the processes; rank 0 writes what a single process writes.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "batch_options.h"
#include "heliaris/balance/balance_job.h"
#include "heliaris/balance/bilanzierung.h"
#include "heliaris/balance/protocol_file.h"
#include "heliaris/output/balance_table.h"
#include "heliaris/output/export_files.h"
#include "heliaris/services/drawing_helpers.h"
#include "heliaris/settings/ini_file.h"
#include "heliaris/settings/settings_ini.h"
#include "platform/cad/api/arx.h"
#include "platform/cad/api/host.h"
#include "platform/cad/dxf/drawing_io.h"
#include "platform/cad/editor/session.h"

#ifdef HELIARIS_MPI
#include <mpi.h>

#include "mpi_runner.h"
#endif

namespace {

namespace balance = heliaris::balance;

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
}

// Messages on the error stream, the command line's text on the output; Ctrl-C is the break.
class BatchContext : public balance::RunContext {
  public:
    explicit BatchContext(bool quiet) : quiet_(quiet) {}
    bool userBreak() override { return interrupted != 0; }
    void notice(const std::string& text) override { std::cerr << text << "\n"; }
    void print(const std::string& text) override {
        if (!quiet_)
            std::cout << text << std::flush;
    }

  private:
    bool quiet_;
};

// The processes of the run: one, or the ranks of an MPI job.
struct Ranks {
    int rank = 0;
    int size = 1;
};

// Model space entities on the layer, or those with the handles; the message of what is missing.
AcDbObjectIdArray chosenSurfaces(const batch::BatchOptions& o, std::string& error) {
    AcDbObjectIdArray ids;
    if (!o.layer.empty()) {
        std::unique_ptr<resbuf, ResbufDeleter> filter(acutBuildList(8, o.layer.c_str(), 0));
        ids = heliaris::services::selectedObjects("X", filter.get());
        if (ids.isEmpty())
            error = "Auf dem Layer \"" + o.layer + "\" liegt kein Objekt.";
        return ids;
    }
    for (const std::string& handle : o.handles) {
        ads_name e;
        AcDbObjectId id;
        if (acdbHandEnt(handle.c_str(), e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) {
            error = "Die Zeichnung hat kein Objekt mit der Kennung " + handle + ".";
            return {};
        }
        ids.append(id);
    }
    return ids;
}

int run(const batch::BatchOptions& o, const Ranks& ranks) {
    const bool root = ranks.rank == 0;
    const auto fail = [&](const std::string& message) {
        if (root)
            std::cerr << message << "\n";
        return 1;
    };
    cad::editor::Session session;
    session.files().load = [](const std::filesystem::path& path, std::string& error) {
        cad::dxf::LoadResult r = cad::dxf::openDrawing(path);
        if (!r.ok())
            error = r.errorMessage();
        return std::move(r.db);
    };
    cad::api::Host host(session);
    std::string error;
    if (!session.openDrawing(o.drawing, error))
        return fail("Die Zeichnung \"" + o.drawing + "\" kann nicht geöffnet werden: " + error);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.settings, ec))
        return fail("Die Parameterdatei \"" + o.settings + "\" gibt es nicht.");
    heliaris::BilanzEinstellungen settings;
    {
        // A file without a place (another kind of file, or a parameter file cut short) would
        // balance at 0° N 0° E without a word.
        const heliaris::IniFile ini(o.settings);
        std::string longitude, latitude;
        if (!ini.Read("Ortsdaten", "Laenge", longitude) ||
            !ini.Read("Ortsdaten", "Breite", latitude) || longitude.empty() || latitude.empty())
            return fail("Die Parameterdatei \"" + o.settings +
                        "\" enthält keine Ortsdaten (Laenge und Breite im Abschnitt [Ortsdaten]); "
                        "die Bilanzierung wird nicht ausgeführt.");
        settings = heliaris::loadBilanzEinstellungen(ini, true);
    }
    settings.Protokoll.Schreiben = !o.protocol.empty();
    settings.Protokoll.Fragen = false;
    if (o.threads)
        settings.Rechner.Threads = *o.threads;
    const AcDbObjectIdArray surfaces = chosenSurfaces(o, error);
    if (surfaces.isEmpty())
        return fail(error);

    BatchContext context(!root);
    balance::BilanzOptionen options;
    options.protocolPath = o.protocol;
#ifdef HELIARIS_MPI
    std::unique_ptr<batch::MpiRunner> spread;
    if (ranks.size > 1) {
        if (!root) {
            // Every rank decides as rank 0 does, from the same drawing and settings. A rank with
            // nothing to compute still waits for rank 0's stop, which comes in any case.
            const bool refused = !balance::balanceRefusal(settings).empty();
            balance::RunContext& quiet = context;
            const std::unique_ptr<balance::BalanceJob> job =
                refused ? nullptr
                        : balance::prepareBalance(surfaces, settings, options.resultLayer.c_str(),
                                                  false, false, quiet);
            const balance::BalanceJob none;
            batch::serveSurfaces(job ? *job : none);
            return refused ? 1 : 0;
        }
        spread = std::make_unique<batch::MpiRunner>(ranks.size);
        options.runner = spread.get();
    }
#endif
    // The target is tried before the run, not found unwritable after it.
    if (!balance::canCreateFile(o.out)) {
#ifdef HELIARIS_MPI
        if (spread)
            spread->release();
#endif
        return fail("Die Zeichnung kann nicht als \"" + o.out +
                    "\" gespeichert werden; die Bilanzierung wird nicht ausgeführt.");
    }
    balance::BilanzStatistik stats;
    const bool completed =
        balance::CBilanzierung().Bilanzieren(surfaces, settings, options, context, &stats);
#ifdef HELIARIS_MPI
    if (spread)
        spread->release();
#endif
    if (!completed)
        return fail("Die Bilanz wurde nicht erstellt; \"" + o.out + "\" bleibt unverändert.");
    const cad::dxf::WriteResult saved =
        cad::dxf::saveDrawing(session.document()->database(), o.out);
    if (!saved.ok)
        return fail("Die Zeichnung kann nicht gespeichert werden: " + saved.message);
    if (!o.csv.empty()) {
        heliaris::output::BalanceTable table;
        std::vector<std::filesystem::path> written;
        if (!heliaris::output::readBalanceTable(table))
            return fail("Die Zeichnung enthält keine Bilanz für die Tabellen.");
        const text::FileResult r = heliaris::output::writeBalanceExport(table, o.csv, written);
        if (!r.ok)
            return fail(r.message);
    }
    std::cout << "Bilanz erstellt: " << stats.surfaces << " Flächen, " << stats.regions
              << " Bilanzregionen";
    if (ranks.size > 1)
        std::cout << ", " << ranks.size << " Prozesse";
    else
        std::cout << ", " << stats.threads << " Threads";
    std::cout << ".\nGespeichert: " << o.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Ranks ranks;
#ifdef HELIARIS_MPI
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &ranks.rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks.size);
#endif
    std::signal(SIGINT, onInterrupt);
    const batch::ParsedOptions parsed =
        batch::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    int status = 2;
    if (!parsed.error.empty()) {
        if (ranks.rank == 0)
            std::cerr << parsed.error << "\n" << batch::kUsage;
    } else {
        try {
            status = run(parsed.options, ranks);
        } catch (const std::exception& e) {
            std::cerr << "Die Bilanz ist gescheitert: " << e.what() << "\n";
            status = 1;
#ifdef HELIARIS_MPI
            MPI_Abort(MPI_COMM_WORLD, status);
#endif
        }
    }
#ifdef HELIARIS_MPI
    MPI_Finalize();
#endif
    return status;
}
