#pragma once

#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// A debugging aid: drives an outside gnuplot program, found along PATH,
// through a pipe to its standard input, so a developer can look at values,
// (x, y) pairs, lines and formulas. Data files go to the per-user private
// temporary folder under unique names and are removed with the plotter.
class GnuplotException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Gnuplot
{
public:
    Gnuplot();
    explicit Gnuplot(const std::string& style);
    // These plot at once, then wait for a line on standard input.
    Gnuplot(const std::string& title, const std::string& style, const std::string& xLabel,
            const std::string& yLabel, const std::vector<double>& values);
    Gnuplot(const std::string& title, const std::string& style, const std::string& xLabel,
            const std::string& yLabel, const std::vector<double>& x, const std::vector<double>& y);
    ~Gnuplot();
    Gnuplot(const Gnuplot&) = delete;
    Gnuplot& operator=(const Gnuplot&) = delete;

    // Sends the text as given: it is a gnuplot command of the caller's own,
    // so a text of two lines is two commands. Labels and titles that hold a
    // line end are refused with GnuplotException: inside their quotes it
    // would end the command and run the rest as another.
    void Command(const std::string& command);
    // One of "lines", "points", "linespoints", "impulses", "dots", "steps",
    // "errorbars", "boxes", "boxerrorbars"; anything else sets "points".
    void SetStyle(const std::string& style);
    void SetXLabel(const std::string& label);
    void SetYLabel(const std::string& label);
    void PlotX(const std::vector<double>& values, const std::string& title);
    void PlotXY(const std::vector<double>& x, const std::vector<double>& y, const std::string& title);
    void PlotSlope(double a, double b, const std::string& title);
    void PlotEquation(const std::string& formula, const std::string& title);

    const std::string& GetStyle() const { return style; }
    const std::vector<std::string>& GetTemporaryFiles() const { return temporaryFiles; }
    bool IsValid() const { return valid; }

private:
    void Open();
    void Close() noexcept;
    // The verb of the next plot, "plot" or "replot".
    std::string Verb() const;
    // A new data file filled by write; the failure message when none could
    // be made.
    template <typename Write>
    std::string WriteDataFile(Write&& write, std::string& failure);
    void PlotFile(const std::string& file, const std::string& title);
    void Prompt();

    int pipe = -1;
    pid_t child = -1;
    std::string style = "points";
    int plotCount = 0;
    std::vector<std::string> temporaryFiles;
    bool valid = false;
};
