#version 330 core
// A body in its body colour (custom parameter 0), or in its vertex colours
// when that colour's red channel is negative (CAD bodies with face colours).
in vec4 vertex;
in vec3 normal;
in vec4 colour;
uniform mat4 worldViewProj;
uniform mat4 world;
uniform vec4 bodyColour;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 baseColour;
void main()
{
    gl_Position = worldViewProj * vertex;
    worldNormal = mat3(world) * normal;
    worldPosition = (world * vertex).xyz;
    baseColour = bodyColour.r < 0.0 ? vec4(colour.rgb, 1.0) : bodyColour;
}
