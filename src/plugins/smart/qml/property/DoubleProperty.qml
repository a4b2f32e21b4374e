import QtQuick

// A finite decimal number.
TextProperty {
    check: (text) => /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text.trim()) && isFinite(Number(text))
}
