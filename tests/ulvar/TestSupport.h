#pragma once

#include "ulvar/lib/basic/Module.h"
#include "ulvar/lib/basic/Symbol.h"
#include "ulvar/lib/basic/Task.h"
#include "ulvar/lib/basic/private/ModulePrivate.h"
#include "ulvar/lib/basic/private/SymbolPrivate.h"
#include "ulvar/lib/basic/private/TaskPrivate.h"
#include "ulvar/lib/common/Arena.h"
#include "ulvar/lib/common/Diagnostic.h"

#include <memory>
#include <string>
#include <vector>

namespace ulvar::test {

struct Reported {
    DiagnosticLevel level;
    Location location;
    std::string message;
};

// Records every diagnostic; installed for the lifetime of the object.
class RecordingClient : public DiagnosticClient {
public:
    RecordingClient() : m_session(std::make_unique<DiagnosticSession>()) { SetDiagnosticClient(this); }
    ~RecordingClient() override { SetDiagnosticClient(nullptr); }

    void handle(DiagnosticLevel level, const Location& location, std::string_view message) override
    {
        DiagnosticClient::handle(level, location, message);
        reported.push_back({level, location, std::string(message)});
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : reported)
            texts.push_back(entry.message);
        return texts;
    }

    std::vector<Reported> reported;

private:
    std::unique_ptr<DiagnosticSession> m_session;
};

// A variable or function stand-in: the symbol table sees only the interface.
class TestSymbol : public Symbol {
public:
    TestSymbol(std::string_view name, Module* module, Scope scope, const Location& location,
               std::string_view category = "DATA", SymbolKind kind = DataSymbol)
        : data(kind, name, module, scope, location), category(category)
    {
    }

    std::string_view name() const override { return data.name; }
    SymbolKind symkind() const override { return data.symkind; }
    std::int32_t index() const override { return data.index; }
    Scope scope() const override { return data.scope; }
    Location location() const override { return data.location; }
    Module* module() const override { return data.module; }
    Symbol* real() const override { return data.real; }
    std::string_view getSymbolTypeName() const override { return category; }
    bool isUndefined() const override { return data.undefined; }
    bool isExtern() const override { return data.isExtern; }
    void setName(std::string_view name) override { data.name = name; }
    void setSymbolKind(SymbolKind kind) override { data.symkind = kind; }
    void setIndex(std::int32_t index) override { data.index = index; }
    void setScope(Scope scope) override { data.scope = scope; }
    void setLocation(const Location& location) override { data.location = location; }
    void setModule(Module* module) override { data.module = module; }
    void setReal(Symbol* real) override { data.real = real; }
    void setUndefined(bool undefined) override { data.undefined = undefined; }
    void setExtern(bool isExtern) override { data.isExtern = isExtern; }

    SymbolPrivate data;
    std::string category;
};

// A task with modules in its own arena; modules can be marked as being compiled.
class TaskFixture {
public:
    TaskFixture() : task(std::make_unique<Task>(&arena)) {}

    Module* module(std::string_view name, bool compiling = true)
    {
        Module* m = task->addModule(name, std::string("/src/") + std::string(name));
        if (compiling) {
            // The symbol table only asks whether a parse context exists.
            m->d()->setParseContext(reinterpret_cast<ParseContext*>(&m_contextStandIn));
        }
        return m;
    }

    Location at(int line, int column = 1)
    {
        return Location(&file, 0, line, column, line, column + 4);
    }

    Arena arena;
    std::unique_ptr<Task> task;
    std::string file = "main.u";

private:
    long m_contextStandIn = 0;
};

} // namespace ulvar::test
