#version 330 core
// One colour shaded by a fixed light from above, both sides alike.
in vec3 worldNormal;
uniform vec4 flatColour;
out vec4 fragColour;
void main()
{
    float facing = abs(dot(normalize(worldNormal), normalize(vec3(0.3, 0.4, 0.85))));
    fragColour = vec4(flatColour.rgb * (0.45 + 0.55 * facing), flatColour.a);
}
