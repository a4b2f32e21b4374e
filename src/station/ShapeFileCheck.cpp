/*
 * Walks a binary shape file from the stream's current position to the end of its last reference,
 * checking its structure without building any geometry. The sections are stepped over in file
 * order, because where one begins is known once the one before it has been walked. The version
 * found in the header decides how triangulations, vertices and edges are laid out, and the table
 * filled from the shapes lets later shapes be checked against earlier ones. A failed check throws
 * a Refusal, which becomes a verdict with a reason and a byte offset; a second function turns a
 * bad verdict into a log entry and an exception.
 */
#include "station/ShapeFileCheck.h"

#include "common/AppLogger.h"
#include "common/Format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vtl::station {

namespace {
// Named as well: these short names meet other sources' in a unity build.
namespace shapefile {

// The sizes of the values as OpenCASCADE's binary form stores them.
constexpr std::uint64_t Byte = 1;
constexpr std::uint64_t ExtChar = 2;
constexpr std::uint64_t Integer = 4;
constexpr std::uint64_t ShortReal = 4;
constexpr std::uint64_t Real = 8;
constexpr std::uint64_t Point2 = 2 * Real;
constexpr std::uint64_t Point3 = 3 * Real;
constexpr std::uint64_t Axis3 = 4 * Point3; // origin and three directions

// The least bytes one item of a section takes, so that a section's count is
// held against what is left before any item is walked.
constexpr std::uint64_t LeastLocation = Byte + Integer;
// Comes to 13 bytes: type, two flags, degree and two counts. The other curve types take more; a 2D
// line, for instance, takes 33.
constexpr std::uint64_t LeastCurve = Byte + 2 * Byte + ExtChar + 2 * Integer; // a B-spline without poles
// Serves both polygon sections, whose items hold a node count, a flag and a deflection even with
// no nodes: 13 bytes.
constexpr std::uint64_t LeastPolygon = Integer + Byte + Real;
// A B-spline surface without poles and knots: type, four flags, two degrees and four counts, 25
// bytes. A Bezier surface has at least one pole and so takes 31 or more.
constexpr std::uint64_t LeastSurface = Byte + 4 * Byte + 2 * ExtChar + 4 * Integer;
constexpr std::uint64_t LeastShape = Byte + 7 * Byte + Byte; // no geometry, flags, end of its list

// The header lines OpenCASCADE's reader knows, by format version.
constexpr std::array<std::string_view, 5> VersionLines = {
    "",
    "Open CASCADE Topology V1 (c)",
    "Open CASCADE Topology V2 (c)",
    "Open CASCADE Topology V3 (c)",
    "Open CASCADE Topology V4, (c) Open Cascade",
};

// The reader takes a line of at most this many characters, and a section's
// name into a buffer of 255 bytes.
constexpr std::size_t LongestLine = 99;
// One byte of the 255 is left for the terminating NUL.
constexpr std::size_t LongestWord = 254;

// The values are the type bytes in the file, so the order matters: Circle is 2 and Offset is 9.
// Inserting a name in the middle would shift the ones after it.
enum CurveType : int { Line = 1, Circle, Ellipse, Parabola, Hyperbola, Bezier, BSpline, Trimmed, Offset };
// Type bytes of the file as well, counted from Plane = 1 to OffsetSurface = 11.
enum SurfaceType : int {
    Plane = 1,
    Cylinder,
    Cone,
    Sphere,
    Torus,
    LinearExtrusion,
    Revolution,
    BezierSurface,
    BSplineSurface,
    RectangularTrimmed,
    OffsetSurface
};
// TopAbs_ShapeEnum
enum ShapeType : int { Compound = 0, CompSolid, Solid, Shell, Face, Wire, Edge, Vertex };

// Carries the reason from the failed check, however deep in the recursion, up to checkShapeFile.
// It is not derived from std::exception, so it stays apart from errors such as a failed
// allocation, which pass through checkShapeFile.
struct Refusal
{
    std::string reason;
};

// A heading as the message may quote it: bytes that are no text shown as '?'.
std::string printable(std::string_view text)
{
    // A heading may be 254 characters long; the message quotes at most 40 of them.
    std::string shown(text.substr(0, 40));
    for (char& c : shown) {
        // Bytes from 0x80 up are replaced whether char is signed or not: as signed they are
        // negative and so below the space, as unsigned they lie above the tilde.
        if (c < ' ' || c > '~')
            c = '?';
    }
    return shown;
}

// C's isspace in the classic locale, as the stream's formatted input skips.
bool isSpace(int c)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed. The
    // -1 that peekByte gives at the end is no space, so skipping loops stop there.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What the walk keeps of each shape read: how deep its sub-shapes nest, and
// how many shapes and faces a walk over it meets, every repetition counted.
struct TableShape
{
    // A shape without sub-shapes has depth 1; otherwise it is one more than its deepest sub-shape.
    std::uint16_t depth;
    // Counts the shape itself too: one that holds a 10-part solid twice has 1 + 10 + 10 = 21
    // parts, although the file stores the solid once.
    std::uint64_t parts;
    std::uint64_t faces;
};

// Keeps pos within 0 and size, so the bytes left never wrap below zero. It works on the stream
// buffer by reference, which must outlive it, and serves for one walk, since neither pos nor the
// table is reset.
class Walker
{
public:
    // start is the offset in the stream where the shape file begins, and size the number of bytes
    // from there to the end; positions inside the walker are relative to start.
    Walker(std::streambuf& buffer, std::streamoff start, std::uint64_t size)
        : buffer(buffer)
        , start(start)
        , size(size)
    {
    }

    // After a refusal this is where the walk stood. A value that does not fit is checked before
    // pos moves, so the position is then the beginning of that value.
    std::uint64_t position() const { return pos; }

    // Must run in this order: the version has to be known before triangulations, vertices and
    // edges are sized, and the shape table must be complete before the final reference is
    // resolved.
    void walk()
    {
        findVersion();
        locations();
        curves2d();
        curves3d();
        polygons3d();
        polygonsOnTriangulation();
        surfaces();
        triangulations();
        shapes();
        // The shape the file holds, by reference into its table.
        subShape(static_cast<std::int64_t>(table.size()), static_cast<std::int64_t>(table.size()),
                 "the shape it holds");
    }

private:
    std::uint64_t left() const { return size - pos; }

    // Being noreturn, it lets the code after a check rely on the checked condition.
    [[noreturn]] static void refuse(std::string reason) { throw Refusal{std::move(reason)}; }

    void need(std::uint64_t bytes, std::string_view inside) const
    {
        if (bytes > left())
            refuse(common::format("it ends early, inside {}", inside));
    }

    // The file is read in chunks and stepped over in memory: the walk takes
    // a few bytes at a time and steps back at vertices, and a file stream
    // would go to the disk on each such seek.
    void fill()
    {
        chunkStart = pos;
        chunkSize = 0;
        // Seeks on each fill because skip moves pos alone, so the buffer's own position no longer
        // matches it.
        if (buffer.pubseekpos(start + static_cast<std::streamoff>(pos), std::ios_base::in) == std::streampos(-1))
            refuse("it cannot be read to its end");
        // Near the end this asks for less than a full chunk: with 100 bytes left it asks for 100,
        // not 65536.
        const auto wanted = static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), left()));
        // A short read is kept as it is and noticed in at, which compares the bytes it needs with
        // chunkSize.
        chunkSize = static_cast<std::size_t>(std::max<std::streamsize>(buffer.sgetn(chunk.data(), wanted), 0));
    }

    // The byte at the walk's position, which must be inside the file.
    const char* at(std::uint64_t bytes)
    {
        // A value lying across the chunk's end causes a refill that starts at the value: with a
        // chunk of bytes 0 to 65535, four bytes at 65534 reach 65538, so the new chunk starts at
        // 65534. Callers ask for four bytes at most and have checked them against the file's size.
        // The pointer holds until the next fill.
        if (pos < chunkStart || pos + bytes > chunkStart + chunkSize) {
            fill();
            if (bytes > chunkSize)
                refuse("it cannot be read to its end");
        }
        return chunk.data() + (pos - chunkStart);
    }

    // Touches no data, so stepping over a large array costs no reading; the next at refills when
    // pos has left the chunk.
    void skip(std::uint64_t bytes, std::string_view inside)
    {
        need(bytes, inside);
        pos += bytes;
    }

    // pos moves after the copy, since at works from the position of the value's first byte.
    void take(void* into, std::uint64_t bytes, std::string_view inside)
    {
        need(bytes, inside);
        std::memcpy(into, at(bytes), bytes);
        pos += bytes;
    }

    int byte(std::string_view inside)
    {
        unsigned char value = 0;
        take(&value, 1, inside);
        return value;
    }

    bool flag(std::string_view inside) { return byte(inside) != 0; }

    std::uint16_t extChar(std::string_view inside)
    {
        std::uint16_t value = 0;
        take(&value, sizeof value, inside);
        return value;
    }

    std::int32_t integer(std::string_view inside)
    {
        std::int32_t value = 0;
        take(&value, sizeof value, inside);
        return value;
    }

    // A count the reader allocates for at once: `items` of at least
    // `bytesEach` must fit in what is left.
    void count(std::int64_t items, std::uint64_t bytesEach, std::string_view what) const
    {
        // Tested before the cast to unsigned below, which would turn a negative count into a huge
        // one and give a misleading message.
        if (items < 0)
            refuse(common::format("it gives a negative number of {} ({})", what, items));
        // Dividing what is left avoids the overflow that multiplying the count could bring. With
        // 100 bytes left and 24 for an item, 4 items pass and 5 are refused.
        if (static_cast<std::uint64_t>(items) > left() / bytesEach)
            refuse(common::format("it asks for {} {} but holds only {} more bytes", items, what, left()));
    }

    // A count whose items follow at once: checked and stepped over.
    void skipItems(std::int64_t items, std::uint64_t bytesEach, std::string_view what)
    {
        count(items, bytesEach, what);
        // The product cannot overflow, as count has just shown that it is no larger than what is
        // left.
        skip(static_cast<std::uint64_t>(items) * bytesEach, what);
    }

    // Gives -1 at the end of the file, so loops can compare the result directly. The cast to
    // unsigned char keeps a byte 0xFF (255) distinct from that -1.
    int peekByte() { return pos < size ? static_cast<unsigned char>(*at(1)) : -1; }

    // At the end of the file the final byte call refuses, so a list without its end mark cannot
    // run on.
    int skipSpaceAndTake(std::string_view inside)
    {
        while (pos < size && isSpace(peekByte()))
            byte(inside);
        return byte(inside);
    }

    // getline(…, 100, '\n'), the NUL-terminated text and its trailing line
    // ends dropped, as the reader compares it with its version lines.
    void findVersion()
    {
        // Lines that match no version are passed over until one does. A round takes at least one
        // byte, a bare line feed if nothing else, so the loop ends at the latest with the file.
        while (true) {
            if (pos == size)
                refuse("it does not begin as a shape file of a known version");
            std::string line;
            while (pos < size && line.size() < LongestLine && peekByte() != '\n')
                line.push_back(static_cast<char>(byte("its header")));
            if (pos < size) {
                // The line loop also stops at 99 characters. If a line feed comes next the line
                // was just short enough; a 100th character is refused.
                if (peekByte() != '\n')
                    refuse("its header has a line longer than a shape file's");
                byte("its header");
            }
            // Cuts the line at its first NUL, as the length of C text ends there.
            line.resize(std::strlen(line.c_str()));
            while (line.size() > 1 && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            // Starts at 1 because entry 0 is empty and would match a blank line; the index of the
            // matching line is the version number.
            for (int known = 1; known < static_cast<int>(VersionLines.size()); ++known) {
                if (line == VersionLines[known]) {
                    version = known;
                    return;
                }
            }
        }
    }

    // `>> word`: spaces skipped, then up to the next space.
    std::string word(std::string_view expected)
    {
        const std::string inside = common::format("the heading of its {} section", expected);
        while (pos < size && isSpace(peekByte()))
            byte(inside);
        std::string text;
        while (pos < size && !isSpace(peekByte())) {
            if (text.size() == LongestWord)
                refuse(common::format("it has a heading longer than {} characters where its {} section belongs",
                                      LongestWord, expected));
            text.push_back(static_cast<char>(byte(inside)));
        }
        // Happens at the end of the file alone: elsewhere the loop above meets a character that is
        // no space.
        if (text.empty())
            refuse(common::format("it ends early, before its {} section", expected));
        return text;
    }

    // `>> int`: a decimal number that fits an int, spaces before it skipped.
    std::int64_t number(std::string_view section)
    {
        const std::string inside = common::format("the heading of its {} section", section);
        while (pos < size && isSpace(peekByte()))
            byte(inside);
        bool negative = false;
        // The sign is consumed in either case, and a plus leaves negative false.
        if (pos < size && (peekByte() == '+' || peekByte() == '-'))
            negative = byte(inside) == '-';
        std::int64_t value = 0;
        bool digits = false;
        while (pos < size && peekByte() >= '0' && peekByte() <= '9') {
            value = value * 10 + (byte(inside) - '0');
            digits = true;
            // Checked digit by digit, so a long row of digits cannot overflow value. One more than
            // the largest int is let through here, for -2147483648; without the minus, 2147483648
            // is refused after the loop.
            if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
                refuse(common::format("the count of its {} section is too large", section));
        }
        if (!digits)
            refuse(common::format("the heading of its {} section has no count", section));
        value = negative ? -value : value;
        if (value > std::numeric_limits<std::int32_t>::max())
            refuse(common::format("the count of its {} section is too large", section));
        return value;
    }

    // A section's name, its count, and the one character the reader drops
    // after it. The reader compares the heading as C text, up to its first
    // NUL, and some headings only for holding the name.
    enum class Heading { Is, Holds };
    // Leaves pos on the first byte of the section's first item and returns a total that is not
    // negative and whose least size fits in the file.
    std::int64_t section(std::string_view name, Heading match, std::uint64_t leastEach, std::string_view items)
    {
        const std::string heading = word(name);
        // Built from the C string, so the view ends at the first NUL in the heading.
        const std::string_view text(heading.c_str());
        if (match == Heading::Is ? text != name : text.find(name) == std::string_view::npos)
            refuse(common::format("it has a section \"{}\" where its {} section belongs", printable(heading),
                                  name));
        const std::int64_t total = number(name);
        // Takes exactly one byte. Skipping spaces here could swallow data: an offset curve's type
        // byte, 9, is also the code of a tab.
        byte(common::format("the heading of its {} section", name));
        count(total, leastEach, items);
        return total;
    }

    void locations()
    {
        const std::int64_t total = section("Locations", Heading::Is, LeastLocation, "locations");
        // Which locations are simple ones: only those may be composed, and
        // each record adds one, as the reader's table does for these files.
        std::vector<bool> simple;
        // The total has been held against the bytes left, so a forged count cannot make this
        // reserve more than the file could fill.
        simple.reserve(static_cast<std::size_t>(total));
        // Counts from 1, as the indices stored in composed locations do; location n is simple[n -
        // 1].
        for (std::int64_t record = 1; record <= total; ++record) {
            const int type = byte("a location");
            if (type == 1) {
                skip(12 * Real, "a location");
                simple.push_back(true);
            } else if (type == 2) {
                std::int32_t previous = 0;
                int parts = 0;
                // A composed location is a list of index and power pairs ended by index 0: the
                // integers 1, 2, 3, -1, 0 are location 1 to the power 2 and location 3 to the
                // power -1.
                for (std::int32_t index = integer("a location"); index != 0; index = integer("a location")) {
                    if (++parts > ShapeFileMaxLocationParts)
                        refuse(common::format("location {} is composed of more than {} parts", record,
                                              ShapeFileMaxLocationParts));
                    // The range tests come first and guard the vector access. Accepting earlier
                    // records alone also rules out a location composed of itself.
                    if (index < 1 || index >= record || !simple[static_cast<std::size_t>(index - 1)])
                        refuse(common::format("location {} is composed of location {}, which is no earlier "
                                              "simple location",
                                              record, index));
                    // Compares neighbours, so 1, 2, 1 passes and 1, 1 does not.
                    if (index == previous)
                        refuse(common::format("location {} repeats location {} in a row", record, index));
                    if (integer("a location") == 0)
                        refuse(common::format("location {} raises a location to the power 0", record));
                    previous = index;
                }
                if (parts == 0)
                    refuse(common::format("location {} is composed of nothing", record));
                // The entry is needed even though it is false, or the later indices would be off
                // by one.
                simple.push_back(false);
            } else {
                refuse(common::format("location {} is of an unknown type ({})", record, type));
            }
        }
    }

    // An outermost curve or surface has depth 1, and each basis adds one. The count carries on
    // from a surface into its curve, so this bounds the recursion of both together.
    void enter(int depth) const
    {
        if (depth > ShapeFileMaxNesting)
            refuse(common::format("its geometry nests bases more than {} deep", ShapeFileMaxNesting));
    }

    // 2D and 3D curves are written alike; only the sizes and the names differ.
    struct CurveForm
    {
        std::uint64_t point;
        std::uint64_t frame; // a conic's placement: centre and its axes
        std::uint64_t offset; // an offset curve's distance (and direction in 3D)
        std::string_view inside, bezierPoles, bsplinePoles, bsplineKnots;
    };
    // By these sizes a 2D circle takes 48 + 8 = 56 bytes after its type, and a 3D one 96 + 8 =
    // 104.
    static constexpr CurveForm Curve2d{Point2, 3 * Point2, Real, "a 2D curve", "2D Bezier poles",
                                       "2D B-spline poles", "2D B-spline knots"};
    static constexpr CurveForm Curve3d{Point3, 4 * Point3, Real + Point3, "a curve", "Bezier poles",
                                       "B-spline poles", "B-spline knots"};

    void curves2d()
    {
        const std::int64_t total = section("Curve2ds", Heading::Is, LeastCurve, "2D curves");
        for (std::int64_t i = 0; i < total; ++i)
            curve2d(1);
    }

    void curves3d()
    {
        const std::int64_t total = section("Curves", Heading::Is, LeastCurve, "curves");
        for (std::int64_t i = 0; i < total; ++i)
            curve3d(1);
    }

    void curve2d(int depth) { curve(depth, Curve2d); }
    void curve3d(int depth) { curve(depth, Curve3d); }

    void curve(int depth, const CurveForm& form)
    {
        enter(depth);
        const std::string_view inside = form.inside;
        const int type = byte(inside);
        switch (type) {
        case Line:
            skip(2 * form.point, inside);
            break;
        case Circle:
        case Parabola:
            skip(form.frame + Real, inside);
            break;
        case Ellipse:
        case Hyperbola:
            skip(form.frame + 2 * Real, inside);
            break;
        case Bezier: {
            const bool rational = flag(inside);
            // The file stores the degree, and there is one pole more: a rational 3D curve of
            // degree 3 has 4 poles of 24 + 8 bytes, 128 in all. The flag is read in a statement of
            // its own because it comes before the degree, and the order in which arguments are
            // evaluated is not fixed.
            skipItems(std::int64_t(extChar(inside)) + 1, form.point + (rational ? Real : 0), form.bezierPoles);
            break;
        }
        case BSpline: {
            const bool rational = flag(inside);
            flag(inside); // periodic
            extChar(inside); // degree
            const std::int32_t poles = integer(inside);
            // Both counts stand before the two arrays, so both are read before the poles are
            // skipped.
            const std::int32_t knots = integer(inside);
            skipItems(poles, form.point + (rational ? Real : 0), form.bsplinePoles);
            // A knot is a real with its integer multiplicity, 12 bytes. The count is held against
            // what is left after the poles.
            skipItems(knots, Real + Integer, form.bsplineKnots);
            break;
        }
        case Trimmed:
            skip(2 * Real, inside);
            // The basis curve follows as a full record with its own type byte, so the same method
            // walks it, one level deeper.
            curve(depth + 1, form);
            break;
        case Offset:
            skip(form.offset, inside);
            curve(depth + 1, form);
            break;
        default:
            refuse(common::format("it has {} of an unknown type ({})", form.inside, type));
        }
    }

    void polygons3d()
    {
        const std::int64_t total = section("Polygon3D", Heading::Holds, LeastPolygon, "3D polygons");
        for (std::int64_t i = 0; i < total; ++i) {
            const std::int32_t nodes = integer("a 3D polygon");
            const bool parameters = flag("a 3D polygon");
            skip(Real, "a 3D polygon"); // deflection
            // The reader makes room for nodes and parameters at once.
            skipItems(nodes, Point3 + (parameters ? Real : 0), "3D polygon nodes");
        }
    }

    void polygonsOnTriangulation()
    {
        const std::int64_t total =
            section("PolygonOnTriangulations", Heading::Holds, LeastPolygon, "polygons on triangulations");
        for (std::int64_t i = 0; i < total; ++i) {
            const std::int32_t nodes = integer("a polygon on a triangulation");
            skipItems(nodes, Integer, "polygon nodes");
            skip(Real, "a polygon on a triangulation"); // deflection
            // The parameters come after the deflection, so nodes is used a second time and held
            // against the smaller rest, now at 8 bytes instead of 4.
            if (flag("a polygon on a triangulation"))
                skipItems(nodes, Real, "polygon node parameters");
        }
    }

    void surfaces()
    {
        const std::int64_t total = section("Surfaces", Heading::Is, LeastSurface, "surfaces");
        for (std::int64_t i = 0; i < total; ++i)
            surface(1);
    }

    void surface(int depth)
    {
        enter(depth);
        constexpr std::string_view inside = "a surface";
        const int type = byte(inside);
        switch (type) {
        case Plane:
            skip(Axis3, inside);
            break;
        case Cylinder:
        case Sphere:
            skip(Axis3 + Real, inside);
            break;
        case Cone:
        case Torus:
            skip(Axis3 + 2 * Real, inside);
            break;
        case LinearExtrusion:
            skip(Point3, inside);
            // The surface's curve is a 3D record inside the surface, not an index into the curve
            // section.
            curve3d(depth + 1);
            break;
        case Revolution:
            skip(2 * Point3, inside);
            curve3d(depth + 1);
            break;
        case BezierSurface: {
            const bool uRational = flag(inside);
            const bool vRational = flag(inside);
            const std::int64_t uPoles = std::int64_t(extChar(inside)) + 1;
            const std::int64_t vPoles = std::int64_t(extChar(inside)) + 1;
            // Both factors are at most 65536, so the product is at most 2 to the power 32 and fits
            // the 64-bit count.
            skipItems(uPoles * vPoles, Point3 + (uRational || vRational ? Real : 0), "Bezier surface poles");
            break;
        }
        case BSplineSurface: {
            const bool uRational = flag(inside);
            const bool vRational = flag(inside);
            skip(2 * Byte + 2 * ExtChar, inside); // periodic flags, degrees
            const std::int32_t uPoles = integer(inside);
            const std::int32_t vPoles = integer(inside);
            const std::int32_t uKnots = integer(inside);
            const std::int32_t vKnots = integer(inside);
            // Tested singly, because two negative counts have a positive product: -2 by -3 would
            // pass as 6 poles.
            if (uPoles < 0 || vPoles < 0)
                refuse(common::format("it gives a negative number of B-spline surface poles ({} by {})", uPoles,
                                      vPoles));
            // Widened before multiplying; two large 32-bit counts would overflow an int.
            skipItems(std::int64_t(uPoles) * vPoles, Point3 + (uRational || vRational ? Real : 0),
                      "B-spline surface poles");
            skipItems(uKnots, Real + Integer, "B-spline surface knots");
            skipItems(vKnots, Real + Integer, "B-spline surface knots");
            break;
        }
        case RectangularTrimmed:
            skip(4 * Real, inside);
            surface(depth + 1);
            break;
        case OffsetSurface:
            skip(Real, inside);
            surface(depth + 1);
            break;
        default:
            refuse(common::format("it has a surface of an unknown type ({})", type));
        }
    }

    void triangulations()
    {
        const bool withNormals = version >= 4;
        // Gives 17 bytes up to version 3 and 18 from version 4, which adds the normals flag.
        const std::uint64_t least = 2 * Integer + Byte + (withNormals ? Byte : 0) + Real;
        const std::int64_t total = section("Triangulations", Heading::Holds, least, "triangulations");
        constexpr std::string_view inside = "a triangulation";
        for (std::int64_t i = 0; i < total; ++i) {
            const std::int32_t nodes = integer(inside);
            const std::int32_t triangles = integer(inside);
            const bool uv = flag(inside);
            // The short circuit matters: in older versions no flag is stored, and reading one
            // would take the first byte of the deflection.
            const bool normals = withNormals && flag(inside);
            skip(Real, inside); // deflection
            // The reader makes room for nodes, their UV points and normals
            // and the triangles at once.
            const std::uint64_t nodeBytes = Point3 + (uv ? Point2 : 0) + (normals ? 3 * ShortReal : 0);
            // Checks without moving, as the triangles must still be held against the same rest of
            // the file.
            count(nodes, nodeBytes, "triangulation nodes");
            const std::uint64_t allNodes = static_cast<std::uint64_t>(nodes) * nodeBytes;
            if (triangles < 0)
                refuse(common::format("it gives a negative number of triangles ({})", triangles));
            // The subtraction cannot wrap, since the nodes were shown to fit. With 1000 bytes
            // left, 10 plain nodes take 240, and the remaining 760 allow 63 triangles of 12 bytes.
            if (static_cast<std::uint64_t>(triangles) > (left() - allNodes) / (3 * Integer))
                refuse(common::format("it asks for {} triangles beside {} nodes but holds only {} more bytes",
                                      triangles, nodes, left()));
            skip(allNodes + static_cast<std::uint64_t>(triangles) * 3 * Integer, inside);
        }
    }

    // A shape is its type byte, the geometry that a vertex, edge or face has, the flags and the
    // list of sub-shapes. Totals are built from the table entries of the sub-shapes, so a shape
    // used many times is walked once.
    void shapes()
    {
        const std::int64_t total = section("TShapes", Heading::Is, LeastShape, "shapes");
        for (std::int64_t i = 0; i < total; ++i) {
            const int type = byte("a shape");
            switch (type) {
            case Vertex:
                vertex();
                break;
            case Edge:
                edge();
                break;
            case Face:
                skip(Byte + Real + 2 * Integer, "a face");
                // The value 2 is followed by one more integer; after other values the face's
                // geometry ends here.
                if (byte("a face") == 2)
                    skip(Integer, "a face");
                break;
            case Compound:
            case CompSolid:
            case Solid:
            case Shell:
            case Wire:
                break;
            default:
                refuse(common::format("it has a shape of an unknown type ({})", type));
            }
            skip(7 * Byte, "a shape"); // flags
            std::uint16_t depth = 1;
            std::uint64_t parts = 1;
            std::uint64_t faces = type == Face ? 1 : 0;
            // Passing i as the number read limits references to earlier shapes, so no shape can
            // contain itself, directly or through others, and the sub-shapes' totals are final.
            while (const auto* sub = subShape(total, i, "a shape's list of sub-shapes")) {
                depth = std::max<std::uint16_t>(depth, sub->depth + 1);
                // Stops counting at one above the limit, which is enough for the refusal below.
                // Without the cap, shapes that each hold the previous one twice would give 1, 3,
                // 7, 15 and so on, and a short file could overflow the sum.
                parts = std::min(parts + sub->parts, ShapeFileMaxShapeParts + 1);
                faces = std::min(faces + sub->faces, ShapeFileMaxFaceOccurrences + 1);
            }
            if (depth > ShapeFileMaxShapeNesting)
                refuse(common::format("its shapes nest more than {} deep", ShapeFileMaxShapeNesting));
            if (parts > ShapeFileMaxShapeParts)
                refuse(common::format("shape {}, counted with every repetition of its parts, has more than {} parts",
                                      i + 1, ShapeFileMaxShapeParts));
            if (faces > ShapeFileMaxFaceOccurrences)
                refuse(common::format("shape {}, counted with every repetition of its faces, has more than {} faces",
                                      i + 1, ShapeFileMaxFaceOccurrences));
            // Added after the list is finished: the pointers from subShape point into this vector,
            // and growing it may move the entries.
            table.push_back({depth, parts, faces});
        }
    }

    // A reference into the table of shapes read so far, as the reader takes
    // it: orientation, index counted from the end of the whole table,
    // location; or nothing at the end of a list.
    const TableShape* subShape(std::int64_t total, std::int64_t read, std::string_view inside)
    {
        const int orientation = skipSpaceAndTake(inside);
        if (orientation == '*')
            return nullptr;
        // Orientations are the byte values 0 to 3, none of which is a space, so skipping spaces
        // before them loses nothing.
        if (orientation > 3)
            refuse(common::format("it has a shape of an unknown orientation ({})", orientation));
        // In a table of 10 shapes, a stored 1 means shape 10 and a stored 10 means shape 1. The
        // sum is made in 64 bits, so an extreme stored value cannot overflow it.
        const std::int64_t index = total - integer(inside) + 1;
        skip(Integer, inside); // location
        // Keeps the access below inside the table, and refuses a reference to the shape being
        // read, whose number is read + 1.
        if (index < 1 || index > read)
            refuse(common::format("it refers to shape {}, where {} shapes were read", index, read));
        return &table[static_cast<std::size_t>(index - 1)];
    }

    // Walks the list of point representations up to kind 0. The loop tests at its end because even
    // an empty list has that closing byte.
    void vertex()
    {
        constexpr std::string_view inside = "a vertex";
        skip(Real + Point3, inside); // tolerance, point
        int representation = 0;
        do {
            if (version == 3) {
                representation = byte(inside);
                if (representation >= 1 && representation <= 3)
                    skip(Real, inside);
            } else {
                // The reader of these versions takes the parameter before the
                // kind, and steps back when the kind it finds is none.
                const std::uint64_t before = pos;
                // The trial takes nine bytes, more than a closing 0 needs. They are there even in
                // the last vertex, as the 0 is followed by seven flags and at least the end mark
                // of its sub-shape list.
                skip(Real, inside);
                representation = byte(inside);
                // At the end of the list the trial reads the 0 and seven flags as a parameter and
                // finds, say, the end mark '*' (42) as the kind. That is none of 1 to 3, so the
                // walk goes back and reads the 0 itself.
                if (representation < 1 || representation > 3) {
                    // May lie before the current chunk if the trial caused a refill; at notices
                    // that and fills again.
                    pos = before;
                    representation = byte(inside);
                    if (representation >= 1 && representation <= 3)
                        skip(Real, inside);
                }
            }
            switch (representation) {
            case 0:
                break;
            case 1:
                skip(Integer, inside);
                break;
            case 2:
                skip(2 * Integer, inside);
                break;
            case 3:
                skip(Real + Integer, inside);
                break;
            default:
                refuse(common::format("it has a vertex point of an unknown kind ({})", representation));
            }
            if (representation > 0)
                skip(Integer, inside); // location
        } while (representation > 0);
    }

    // Walks the edge's representations up to kind 0. Each kind has a fixed size for a given
    // version, so an unknown kind has to be refused: its length, and so the start of the next
    // item, could not be told.
    void edge()
    {
        constexpr std::string_view inside = "an edge";
        const bool uvPoints = version == 2 || version == 3;
        skip(Real + 3 * Byte, inside); // tolerance, flags
        int representation = 0;
        do {
            representation = byte(inside);
            switch (representation) {
            case 0:
                break;
            case 1: // 3D curve, location, range
                skip(2 * Integer + 2 * Real, inside);
                break;
            case 2: // curve on a surface
            case 3: // on a closed surface: a second curve and the continuity
                // Kind 2 takes 28 bytes and kind 3 takes 33; in versions 2 and 3 two UV points add
                // 32, for 60 and 65.
                skip(Integer + (representation == 3 ? Integer + Byte : 0) + 2 * Integer + 2 * Real +
                         (uvPoints ? 2 * Point2 : 0),
                     inside);
                break;
            case 4: // continuity between two surfaces
                skip(Byte + 4 * Integer, inside);
                break;
            case 5: // 3D polygon
                skip(2 * Integer, inside);
                break;
            case 6: // polygon on a triangulation
            case 7: // on a closed triangulation
                skip((representation == 7 ? 4 : 3) * Integer, inside);
                break;
            default:
                refuse(common::format("it has an edge representation of an unknown kind ({})", representation));
            }
        } while (representation > 0);
    }

    std::streambuf& buffer;
    const std::streamoff start;
    const std::uint64_t size;
    std::uint64_t pos = 0;
    // Entry n - 1 describes shape n, in file order; shapes that were refused never get in.
    std::vector<TableShape> table;
    std::vector<char> chunk = std::vector<char>(std::size_t(1) << 16);
    // The chunk holds the bytes from chunkStart up to chunkStart + chunkSize, relative to start
    // like pos. Both begin at 0, an empty chunk, so the first access fills it.
    std::uint64_t chunkStart = 0;
    std::size_t chunkSize = 0;
    // Stays 0 until findVersion has matched a header line.
    int version = 0;
};

} // namespace shapefile
} // namespace

// Reads through the stream's buffer, so the walk itself leaves the stream's state flags alone. The
// offset in the verdict counts from where the stream stood, which need not be the start of a file.
ShapeFileVerdict checkShapeFile(std::istream& stream)
{
    ShapeFileVerdict verdict;
    std::streambuf* buffer = stream.rdbuf();
    const std::streampos start = stream.good() && buffer ? stream.tellg() : std::streampos(-1);
    // Finding the end moves the buffer's position, which does no harm because the walker seeks
    // before it reads.
    const std::streampos end =
        start == std::streampos(-1) ? std::streampos(-1) : buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // One test covers both failures: without a start position, end has been set to -1 as well.
    if (end == std::streampos(-1) || end < start) {
        verdict.sound = false;
        verdict.reason = "it cannot be read from its start again";
        return verdict;
    }
    // Made outside the try block so that its position can still be asked for after a refusal.
    shapefile::Walker walker(*buffer, start, static_cast<std::uint64_t>(end - start));
    try {
        walker.walk();
    } catch (const shapefile::Refusal& refusal) {
        verdict.sound = false;
        verdict.reason = refusal.reason;
    }
    verdict.offset = static_cast<std::size_t>(walker.position());
    // Puts the stream back where it stood, whether the file was refused or not, so that a reader
    // can start on the same bytes. The flags are cleared first because seekg does not move a
    // stream in a failed state.
    stream.clear();
    stream.seekg(start);
    return verdict;
}

// Returns with the stream back at its starting position when the file is sound, so the real reader
// can follow directly. Otherwise it logs an error and throws.
void requireSoundShapeFile(std::istream& stream, const std::string& damaged, const std::string& consequence)
{
    const ShapeFileVerdict verdict = checkShapeFile(stream);
    if (verdict.sound)
        return;
    // The byte offset goes into the log alone; the exception gives the reason and the consequence.
    AppLogger::inst().error(
        common::format("{}: refused before reading, at byte {}: {}", damaged, verdict.offset, verdict.reason));
    throw std::runtime_error(common::format("{}: {}, {}", damaged, verdict.reason, consequence));
}

} // namespace vtl::station
