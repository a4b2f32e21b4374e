#version 330 core
// Paint per vertex: rgb is the paint colour, alpha the coverage (0 or more).
in vec4 vertex;
in vec3 normal;
in vec4 colour;
uniform mat4 worldViewProj;
uniform mat4 world;
out vec3 worldNormal;
out vec4 paint;
void main()
{
    gl_Position = worldViewProj * vertex;
    worldNormal = mat3(world) * normal;
    paint = colour;
}
