#pragma once

#include <cmath>

// Fixed-size vector helpers of the contact kernel on plain arrays owned by
// the caller. Outputs go to arrays distinct from the inputs; matrices are
// row-major. The normalisers do not test for a zero length: callers test
// lengths against 1e-9 first. Inline, since they run in the kernel's
// innermost loops.
namespace prof {

inline double skalar_n(const double* u, const double* v, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += u[i] * v[i];
    return s;
}

inline double betrag_n(const double* v, int n)
{
    return std::sqrt(skalar_n(v, v, n));
}

inline double skalar2(const double* u, const double* v)
{
    return u[0] * v[0] + u[1] * v[1];
}

inline double skalar3(const double* u, const double* v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

inline double betrag2(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

inline double betrag3(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

inline void kreuz3(const double* u, const double* v, double* w)
{
    w[0] = u[1] * v[2] - v[1] * u[2];
    w[1] = u[2] * v[0] - u[0] * v[2];
    w[2] = u[0] * v[1] - v[0] * u[1];
}

inline void linkomb_n(double alpha, const double* u, double beta, const double* v, double* w, int n)
{
    for (int i = 0; i < n; ++i)
        w[i] = alpha * u[i] + beta * v[i];
}

inline void linkomb2(double alpha, const double* u, double beta, const double* v, double* w)
{
    w[0] = alpha * u[0] + beta * v[0];
    w[1] = alpha * u[1] + beta * v[1];
}

inline void linkomb3(double alpha, const double* u, double beta, const double* v, double* w)
{
    w[0] = alpha * u[0] + beta * v[0];
    w[1] = alpha * u[1] + beta * v[1];
    w[2] = alpha * u[2] + beta * v[2];
}

inline void normiere_n(double* v, int n)
{
    const double l = betrag_n(v, n);
    for (int i = 0; i < n; ++i)
        v[i] /= l;
}

// Only the first two components; a third one is left as it is.
inline void normiere2(double* v)
{
    const double l = betrag2(v);
    v[0] /= l;
    v[1] /= l;
}

inline void normiere3(double* v)
{
    const double l = betrag3(v);
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
}

inline void matvec2(const double* m, const double* v, double* w)
{
    w[0] = m[0] * v[0] + m[1] * v[1];
    w[1] = m[2] * v[0] + m[3] * v[1];
}

inline void matvec3(const double* m, const double* v, double* w)
{
    w[0] = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
    w[1] = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
    w[2] = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
}

inline void matmul3(const double* a, const double* b, double* c)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

} // namespace prof
