#pragma once

namespace ulvar {

class Module;
class PrintClient;
class Task;
class Var;

// Store of persistent variables that a host attaches to the executor.
class DatabaseInstance {
public:
    DatabaseInstance() = default;
    DatabaseInstance(const DatabaseInstance&) = default;
    DatabaseInstance& operator=(const DatabaseInstance&) = default;
    virtual ~DatabaseInstance();

    // gives a persistent variable its stored value
    virtual void load(Task* task, Module* module, Var* var) = 0;
    // saves a persistent variable's value
    virtual void store(Task* task, Module* module, Var* var) = 0;

    PrintClient* printClient() const { return m_printClient; }
    void setPrintClient(PrintClient* client) { m_printClient = client; }

private:
    PrintClient* m_printClient = nullptr;
};

} // namespace ulvar
