#include "editor/StudioDiagnosticClient.h"
#include "editor/EditorDiagnostics.h"

#include "editor/ItemSupport.h"
#include "editor/ScintillaItem.h"

#include <QCoreApplication>
#include <QThread>

#include <string>

namespace vtl::editor {

namespace {

// Editors live on the GUI thread; a compile on another thread queues its marks there.
template <typename F>
void onGuiThread(F&& work)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        detail::guarded("diagnostics", work);
        return;
    }
    QMetaObject::invokeMethod(app, [work = std::forward<F>(work)] { detail::guarded("diagnostics", work); },
                              Qt::QueuedConnection);
}

} // namespace

StudioDiagnosticClient::StudioDiagnosticClient()
{
    resetDiagnostic();
}

StudioDiagnosticClient::~StudioDiagnosticClient() = default;

void StudioDiagnosticClient::print(std::string_view) {}

void StudioDiagnosticClient::handle(ulvar::DiagnosticLevel level, const ulvar::Location& location,
                                    std::string_view message)
{
    DiagnosticClient::handle(level, location, message);
    if (!location.hasFile())
        return;
    const QString file = QString::fromLocal8Bit(location.file->data(), qsizetype(location.file->size()));
    const auto line = unsigned(location.line);
    const auto column = unsigned(location.column);
    onGuiThread([file, level, line, column, text = std::string(message)] {
        for (ScintillaItem* editor : ScintillaItem::GetEditors()) {
            if (editor->getPathString() == file) {
                editor->addProgramError(level, line, column, text);
                return;
            }
        }
    });
}

namespace {

// The editors' marks, and the printed text the compiler gave before.
class EditorsAndStdoutClient : public StudioDiagnosticClient {
public:
    void print(std::string_view text) override { out.print(text); }
    void handle(ulvar::DiagnosticLevel level, const ulvar::Location& location, std::string_view message) override
    {
        // Each compile starts this client's count at 0, never the printer's
        // own: it is set from this one, so that the stop after the tenth
        // error counts the errors of this compile, not of every compile since
        // the program started.
        out.countFrom(errorCount());
        StudioDiagnosticClient::handle(level, location, message);
        out.handle(level, location, message);
    }

private:
    struct Printer : ulvar::StdoutDiagnosticClient {
        // From the tenth error on the printer counts one more than there
        // were, which keeps it silent after its "too many errors" line.
        void countFrom(unsigned errors) { m_errorCount = errors >= 10 ? errors + 1 : errors; }
    } out;
};

} // namespace

bool CompileIntoEditors(const std::function<bool()>& compile)
{
    static const bool installed = [] {
        ulvar::GetDiagnosticEngine().setClient(new EditorsAndStdoutClient, true);
        return true;
    }();
    (void)installed;
    // A new client clears every editor's marks.
    StudioDiagnosticClient{};
    return compile();
}

void StudioDiagnosticClient::resetDiagnostic()
{
    onGuiThread([] {
        for (ScintillaItem* editor : ScintillaItem::GetEditors())
            editor->clearProgramErrors();
    });
}

} // namespace vtl::editor
