#version 330 core
// Points in their vertex colours, of a fixed size in pixels.
in vec4 vertex;
in vec4 colour;
uniform mat4 worldViewProj;
uniform float pointSize;
out vec4 vertexColour;
void main()
{
    gl_Position = worldViewProj * vertex;
    gl_PointSize = pointSize;
    vertexColour = colour;
}
