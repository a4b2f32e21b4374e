// Writes the glyph table of the text meshes: the printable ASCII characters
// of DejaVu Sans as filled, triangulated outlines, capitals about 1.04 units high.
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>
#include <private/qtriangulator_p.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output>\n", argv[0]);
        return 2;
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(1000);
    // Capitals 1.03 to 1.05 units high: the flat tops (H) and the round ones,
    // which overshoot them (O), lie either side of 1.04.
    const auto top = [&](QChar c) {
        QPainterPath path;
        path.addText(0, 0, font, QString(c));
        return -path.boundingRect().top();
    };
    const double unit = 1.04 / ((top('H') + top('O')) / 2);
    // The pen moves on by a glyph's rightmost x, so the gap between two
    // glyphs is the second one's left bearing alone, which this font keeps
    // narrow (a tenth of a unit on average, none for some capitals): every
    // glyph starts that much further right, for bearings of mostly 0.15 to
    // 0.3.
    constexpr double bearing = 0.1;

    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QTextStream out(&file);
    out.setRealNumberPrecision(6);
    out << "// Generated at build time; do not edit.\n";
    for (int code = 33; code <= 126; ++code) {
        QPainterPath path;
        path.addText(0, 0, font, QString(QChar(code)));
        // Triangulated at the font's pixel size, then scaled; glyph space has
        // y up, the painter's y down.
        const QTriangleSet triangles = qTriangulate(path, QTransform(), 1, true);
        QList<qreal> v = triangles.vertices;
        for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
            v[i] = v[i] * unit + bearing;
            v[i + 1] *= -unit;
        }
        const int vertexCount = int(v.size() / 2);
        // The pen moves on by the glyph's rightmost x, not the font's advance:
        // the next glyph starts where this one's outline ends, plus its own
        // left side bearing.
        double rightmost = 0;
        for (int i = 0; i < vertexCount; ++i)
            rightmost = std::max(rightmost, double(v[2 * i]));
        out << "{" << rightmost << ", {";
        for (int i = 0; i < vertexCount; ++i)
            out << v[2 * i] << "," << v[2 * i + 1] << ",";
        out << "}, {";
        const auto& indices = triangles.indices;
        const bool wide = indices.type() == QVertexIndexVector::UnsignedInt;
        const int indexCount = int(indices.size());
        for (int i = 0; i + 2 < indexCount; i += 3) {
            auto at = [&](int k) {
                return wide ? static_cast<const quint32*>(indices.data())[k]
                            : quint32(static_cast<const quint16*>(indices.data())[k]);
            };
            const quint32 a = at(i), b = at(i + 1), c = at(i + 2);
            // Counter-clockwise seen from +z.
            const double cross = (v[2 * b] - v[2 * a]) * (v[2 * c + 1] - v[2 * a + 1]) -
                                 (v[2 * b + 1] - v[2 * a + 1]) * (v[2 * c] - v[2 * a]);
            if (cross >= 0)
                out << a << "u," << b << "u," << c << "u,";
            else
                out << a << "u," << c << "u," << b << "u,";
        }
        out << "}},\n";
    }
    out.flush();
    return file.commit() ? 0 : 1;
}
